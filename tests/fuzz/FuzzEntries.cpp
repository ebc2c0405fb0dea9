/*
 * Runs the program's register, local document, page view and edition code on one fuzz input each,
 * and compares the results with reference rules written out in this file. The reference helpers
 * (ASCII folding, line splitting, number parsing, folder spellings, accepted paths) recompute the
 * expected answer independently. Each entry returns the first mismatch as a message, or an empty
 * string. documentRules needs the temporary program folder that makeFixture builds.
 * documentsFixture keeps that folder in a function-local static, so it is made at the first call
 * and shared by all later calls.
 */
#include "tests/fuzz/FuzzEntries.h"

#include "controls/HtmlViewer.h"
#include "documents/LocalDocuments.h"
#include "edition/EditionCheck.h"
#include "platform/Text.h"
#include "register/RegisterLines.h"
#include "tests/FileFixtures.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Fuzz {

namespace {

// Percent-encodes every byte except unreserved characters and " |=/.:#", so control and non-ASCII
// bytes show as %XX in messages; for example "a\nb" becomes "a%0Ab".
QString shown(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes.toByteArray().toPercentEncoding(" |=/.:#"));
}

// Plain reference rules, written the long way so that they share no shortcut with
// the program's own.

char foldByte(char c)
{
    // Only 'a' to 'z' move; every other byte, including those above 127, is kept, so 'q' gives 'Q'
    // and '{' stays '{'.
    return (c >= 'a' && c <= 'z') ? char(c - ('a' - 'A')) : c;
}

// The same folding for UTF-16 units: letters outside ASCII are compared exactly as they are.
char16_t foldUnit(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

bool referenceContains(QByteArrayView haystack, QByteArrayView needle)
{
    // An empty needle matches nothing here, so the program's search must also find no row for it.
    if (needle.isEmpty())
        return false;
    // Tries every start at which the needle still fits; a haystack shorter than the needle never
    // enters the loop.
    for (qsizetype at = 0; at + needle.size() <= haystack.size(); ++at) {
        qsizetype k = 0;
        while (k < needle.size() && foldByte(haystack[at + k]) == foldByte(needle[k]))
            ++k;
        if (k == needle.size())
            return true;
    }
    return false;
}

// Lines as a writer would see them: CR, LF and CR LF each end a line; a text that
// does not end in a break has one more line.
QByteArrayList referenceLines(QByteArrayView text)
{
    // For example "a\r\nb\rc\n" gives "a", "b", "c", and "a\n\nb" gives "a", "", "b".
    QByteArrayList lines;
    QByteArray current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines << current;
            current.clear();
            // Skipping the LF after a CR counts CR LF as one break rather than two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            current += c;
        }
    }
    // Text after the last break becomes a final line; empty text gives no lines, and "x" gives
    // one.
    if (!text.isEmpty() && text.back() != '\r' && text.back() != '\n')
        lines << current;
    return lines;
}

bool referenceEqualsIgnoringCase(QStringView a, QStringView b)
{
    // Lengths must match, since folding never changes a unit's count.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (foldUnit(a[i].unicode()) != foldUnit(b[i].unicode()))
            return false;
    }
    return true;
}

// Only ASCII digits: no sign, spaces or empty text; "007" gives 7.
std::optional<qint64> referenceNumber(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Refuses before value * 10 + digit could pass the qint64 maximum: "9223372036854775807"
        // is accepted, while "9223372036854775808" fails on its last digit, because
        // 922337203685477580 exceeds (max - 8) / 10.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// The first line whose text before its first '=' equals name (ignoring ASCII case) decides, even
// when its number is invalid; lines without '=' are skipped.
std::optional<qint64> referenceListedSize(const QStringList &list, QStringView name)
{
    for (const QString &line : list) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0 && referenceEqualsIgnoringCase(QStringView(line).left(equals), name))
            return referenceNumber(QStringView(line).mid(equals + 1));
    }
    return std::nullopt;
}

// Keeps what follows the last '/': "a/b/c.pdf" gives "c.pdf", "x/" gives "", and text without a
// slash is returned whole.
QString referenceDocumentName(QStringView link)
{
    qsizetype start = 0;
    for (qsizetype slash = link.indexOf(u'/'); slash >= 0; slash = link.indexOf(u'/', start))
        start = slash + 1;
    return link.mid(start).toString();
}

bool referenceIsWebLink(QStringView link)
{
    static constexpr char16_t prefix[] = u"HTTP://";
    constexpr qsizetype length = 7;
    for (qsizetype at = 0; at + length <= link.size(); ++at) {
        qsizetype k = 0;
        while (k < length && foldUnit(link[at + k].unicode()) == prefix[k])
            ++k;
        if (k == length)
            return true;
    }
    return false;
}

// The entries of folder equal to name when ASCII letters are folded: the exact
// spelling first, then the others in byte order.
QByteArrayList referenceSpellings(const QByteArray &folder, const QByteArray &name)
{
    // A folder that cannot be opened gives no spellings.
    DIR *const dir = ::opendir(folder.constData());
    if (!dir)
        return {};
    bool exact = false;
    QByteArrayList others;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        // Length is compared first, since folding keeps lengths the same.
        if (entryName == "." || entryName == ".." || entryName.size() != name.size())
            continue;
        bool same = true;
        for (qsizetype i = 0; i < name.size() && same; ++i)
            same = foldByte(entryName[i]) == foldByte(name[i]);
        // The exact name is kept apart so that it comes first whatever its byte order.
        if (entryName == name)
            exact = true;
        else if (same)
            others << entryName;
    }
    ::closedir(dir);
    // readdir gives no fixed order, so others are sorted by unsigned byte; "NUOVATAR.PDF" comes
    // before "nuovatar.pdf", since 'N' is below 'n'.
    std::sort(others.begin(), others.end(), [](const QByteArray &a, const QByteArray &b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return uchar(x) < uchar(y); });
    });
    if (exact)
        others.prepend(name);
    return others;
}

// What the check must accept for name: the canonical path of the first spelling, of
// the first spelling of "Documenti" in the program's folder, that leads to a readable
// regular file of the listed size inside that folder.
QByteArray referenceAccepted(const QStringList &list, const QByteArray &program, QStringView name)
{
    // Nothing is accepted unless name is listed with a valid number; empty names, ".", "..", and
    // names with '/' or a zero byte are refused, so a name can never step out of the folder.
    const std::optional<qint64> listed = referenceListedSize(list, name);
    const QByteArray wanted = name.toUtf8();
    if (!listed || wanted.isEmpty() || wanted == "." || wanted == ".." || wanted.contains('/') || wanted.contains('\0'))
        return {};
    // Each spelling of "Documenti" is tried in turn; in the fixture that means "Documenti" first,
    // then "DOCUMENTI".
    for (const QByteArray &spelling : referenceSpellings(program, "Documenti")) {
        const QByteArray folder = realPath(program + '/' + spelling);
        if (folder.isEmpty())
            continue;
        for (const QByteArray &entry : referenceSpellings(folder, wanted)) {
            const QByteArray target = realPath(folder + '/' + entry);
            struct stat status {};
            // The resolved target must lie inside the resolved folder, be a regular file by lstat,
            // have exactly the listed size and be readable. Links out to fuori.pdf, the FIFO, the
            // folder and /dev/zero therefore fail, and a listing of 584061 for "NUOVATAR.PDF"
            // skips the 10-byte exact spelling and takes nuovatar.pdf.
            if (target.startsWith(folder + '/') && ::lstat(target.constData(), &status) == 0
                && S_ISREG(status.st_mode) && qint64(status.st_size) == *listed && ::access(target.constData(), R_OK) == 0)
                return target;
        }
    }
    return {};
}

// A temporary program folder with a "Documenti" of hostile entries in it, and a
// "DOCUMENTI" beside it; error says what could not be made.
struct Fixture
{
    // Removing the temporary folder takes the whole fixture with it.
    QTemporaryDir root;
    QByteArray oddName; // not UTF-8, so Qt could not name it to remove it with the folder
    // Empty when everything was made; otherwise only the first failure.
    QString error;

    // The destructor body runs before root is destroyed, so the odd file is already gone when the
    // folder is removed.
    ~Fixture()
    {
        if (!oddName.isEmpty())
            ::unlink(oddName.constData());
    }
};

// Each failed step goes through fail, which keeps only the first message. The fixture is returned
// even after a failure, so the caller reads error instead of getting a null pointer.
std::unique_ptr<Fixture> makeFixture()
{
    auto fixture = std::make_unique<Fixture>();
    // With no temporary folder, nothing else is tried.
    if (!fixture->root.isValid()) {
        fixture->error = QStringLiteral("no temporary folder");
        return fixture;
    }
    // Local 8-bit bytes, as the POSIX calls below take them.
    const QByteArray top = QFile::encodeName(fixture->root.path());
    const QByteArray dir = top + "/Documenti";
    // Reads errno, so it must run straight after the failing call.
    const auto fail = [&fixture](const QByteArray &what) {
        if (fixture->error.isEmpty())
            fixture->error = QStringLiteral("%1 not made: %2").arg(QString::fromLocal8Bit(what), qt_error_string(errno));
    };
    const auto folder = [&fail](const QByteArray &path) {
        if (::mkdir(path.constData(), 0755) != 0)
            fail(path);
    };
    // A sparse file, so that even gigabytes cost nothing.
    const auto file = [&fail](const QByteArray &path, qint64 size) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // A failed open and a failed ftruncate are both reported; the descriptor is closed
        // whenever it was opened.
        if (fd < 0 || ::ftruncate(fd, off_t(size)) != 0)
            fail(path);
        if (fd >= 0)
            ::close(fd);
    };
    // symlink does not need its target to exist, which lets broken and looping links be made.
    const auto link = [&fail](const char *target, const QByteArray &path) {
        if (::symlink(target, path.constData()) != 0)
            fail(path);
    };
    const auto at = [&dir](const char *name) { return dir + '/' + name; };

    folder(dir);
    // nuovatar.pdf and its decoy NUOVATAR.PDF differ only in case and size.
    file(at("nuovatar.pdf"), 584061);
    file(at("NUOVATAR.PDF"), 10);
    file(at("NUOVATAR_TESTO.PDF"), 95030);
    file(at("tabA-calcolo_protetta.zip"), 4619);
    // 5368709120 bytes is more than 32 bits can count.
    file(at("grande.pdf"), Q_INT64_C(5368709120));
    // Kept in the fixture so that the destructor can unlink it.
    fixture->oddName = at("caf\xe9.pdf");
    file(fixture->oddName, 10);
    file(at(" spazio.pdf "), 10);
    file(top + "/fuori.pdf", 1000);
    // dentro.pdf stays inside, fuori.pdf leaves the folder, catena.pdf leaves through passo,
    // rotto.pdf is broken, anello.pdf loops, zero.pdf names a device and collegata.pdf a folder.
    link("nuovatar.pdf", at("dentro.pdf"));
    link("../fuori.pdf", at("fuori.pdf"));
    link("passo", at("catena.pdf"));
    link("../fuori.pdf", at("passo"));
    link("mancante.pdf", at("rotto.pdf"));
    link("anello2", at("anello.pdf"));
    link("anello.pdf", at("anello2"));
    link("/dev/zero", at("zero.pdf"));
    link("cartella.pdf", at("collegata.pdf"));
    folder(at("cartella.pdf"));
    // A named pipe is not a regular file, so it must be refused.
    if (::mkfifo(at("coda.pdf").constData(), 0600) != 0)
        fail(at("coda.pdf"));
    // tab_completa.pdf exists only under this second spelling; nuovatar.pdf in both is found first
    // in "Documenti", the exact spelling.
    folder(top + "/DOCUMENTI");
    file(top + "/DOCUMENTI/tab_completa.pdf", 984469);
    file(top + "/DOCUMENTI/nuovatar.pdf", 584061);
    return fixture;
}

// The local document check for name against the reference: the same file accepted,
// or both refusing; and for whatever is accepted, what must hold.
QString checkDocument(const QStringList &list, const QByteArray &program, QStringView name)
{
    // Both sides must agree on the path, where empty means refused.
    const std::optional<Documents::CheckedDocument> checked = Documents::findDocument(list, program, name);
    const QByteArray path = checked ? checked->path : QByteArray();
    const QByteArray expected = referenceAccepted(list, program, name);
    if (path != expected)
        return QStringLiteral("\"%1\" gave \"%2\", expected \"%3\"").arg(name, shown(path), shown(expected));
    if (!checked)
        return {};
    const QString accepted = QStringLiteral("accepted \"%1\" as %2: ").arg(name, shown(path));
    // The reported size must equal the listed one, not just match the file.
    if (checked->size != referenceListedSize(list, name))
        return accepted + QStringLiteral("not the listed size");
    if (!Documents::isUnchanged(*checked))
        return accepted + QStringLiteral("no longer the same file");
    // Decoding the URL path must give back the same bytes, so spaces, '#' and non-UTF-8 bytes
    // still name this file.
    const QUrl url = Documents::fileUrl(path);
    if (!url.isLocalFile() || QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()) != path)
        return accepted + QStringLiteral("the URL names another file");
    return {};
}

} // namespace

QString registerText(QByteArrayView data)
{
    // For example "a|b\n\0x" gives the text "a|b\n" and the search text "x".
    const qsizetype zero = data.indexOf('\0');
    const QByteArrayView text = zero < 0 ? data : data.first(zero);
    const QByteArrayView needle = zero < 0 ? QByteArrayView() : data.sliced(zero + 1);

    if (RegisterLines::fromText(QByteArrayView()).count() != 0)
        return QStringLiteral("no text gives lines");
    // The whole input goes in, so the loader itself must stop at the first zero byte to match the
    // reference.
    const RegisterLines lines = RegisterLines::fromText(data);
    const QByteArrayList expected = referenceLines(text);
    if (lines.count() != expected.size())
        return QStringLiteral("%1 lines, expected %2").arg(lines.count()).arg(expected.size());
    for (qsizetype i = 0; i < lines.count(); ++i) {
        if (lines.line(i) != expected[i])
            return QStringLiteral("line %1 is \"%2\"").arg(i).arg(shown(lines.line(i)));
    }
    // Index -1 and index count must give empty lines.
    if (!lines.line(-1).isEmpty() || !lines.line(lines.count()).isEmpty())
        return QStringLiteral("a line out of range is not empty");
    // The program's own register is split where it lies, without a copy.
    const RegisterLines over = RegisterLines::overLastingText(data);
    if (over.count() != lines.count())
        return QStringLiteral("%1 lines over the text, %2 in a copy").arg(over.count()).arg(lines.count());
    for (qsizetype i = 0; i < over.count(); ++i) {
        if (over.line(i) != lines.line(i))
            return QStringLiteral("line %1 over the text is \"%2\"").arg(i).arg(shown(over.line(i)));
    }
    // The lines must hold at least the text's bytes.
    if (lines.memoryUsed() < text.size())
        return QStringLiteral("the text is not held");

    // Every field of every line, and numbers no caller would pass.
    constexpr qint32 Huge = std::numeric_limits<qint32>::max();
    constexpr qint32 Least = std::numeric_limits<qint32>::min();
    // Line numbers are passed as qint32, so count is capped at Huge.
    const qint32 count = qint32(std::min<qsizetype>(lines.count(), Huge));
    const qint32 oddFields[] = {Least, -1, Huge - 1, Huge};
    // Line numbers on both sides of the range; count + 1 is not formed when count is Huge, so it
    // cannot overflow.
    for (const qint32 l : {Least, -2, -1, count, count == Huge ? Huge : count + 1, Huge}) {
        for (const qint32 n : oddFields) {
            if (!LeggiCampo(lines, l, n).isEmpty())
                return QStringLiteral("field %1 of line %2 is not empty").arg(n).arg(l);
        }
    }
    for (qint32 l = 0; l < count; ++l) {
        const QByteArrayView line = lines.line(l);
        const QByteArrayList pieces = expected[l].split('|');
        // Fields from -1 up to one past the pieces, capped at 40 pieces for long lines.
        const qint32 lastField = qint32(std::min<qsizetype>(pieces.size(), 40));
        for (qint32 n = -1; n <= lastField; ++n) {
            const QByteArrayView field = LeggiCampo(lines, l, n);
            // The n-th piece between "|", provided a "|" closes it.
            const QByteArrayView wanted = (n >= 0 && n < pieces.size() - 1) ? QByteArrayView(pieces[n]) : QByteArrayView();
            // For "a|b|c", field 0 is "a" and field 1 is "b"; field 2 must be empty, since no '|'
            // closes "c".
            if (field != wanted)
                return QStringLiteral("field %1 of line %2 is \"%3\"").arg(n).arg(l).arg(shown(field));
            // A field must point into the line's own bytes, not into a copy.
            if (!field.isEmpty() && (field.data() < line.data() || field.data() + field.size() > line.data() + line.size()))
                return QStringLiteral("field %1 of line %2 lies outside the line").arg(n).arg(l);
        }
        for (const qint32 n : oddFields) {
            if (!LeggiCampo(lines, l, n).isEmpty())
                return QStringLiteral("field %1 of line %2 is not empty").arg(n).arg(l);
        }
        // The table shows every field decoded: one character per byte.
        for (qint32 n = 0; n < 6; ++n) {
            // Only fields 0 to 5 are decoded here, and each must give one character per byte.
            if (Platform::decodeAnsi(LeggiCampo(lines, l, n)).size() != LeggiCampo(lines, l, n).size())
                return QStringLiteral("field %1 of line %2 decodes to another length").arg(n).arg(l);
        }
    }

    // The search as the register pane runs it: member lines up to the first empty one,
    // selector 0 for all, otherwise field selector - 1; also the text as typed into the
    // search box, which reaches the search through the code page.
    const QByteArray typed = Platform::encodeAnsi(QString::fromUtf8(needle));
    // Both the raw search bytes and their code-page form are tried.
    for (const QByteArrayView search : {needle, QByteArrayView(typed)}) {
        // Selectors -1 to 7 read fields -2 to 6; selector 0 shows every row without searching.
        for (qint32 selector = -1; selector <= 7; ++selector) {
            for (qint32 i = 1; i < count && !lines.line(i).isEmpty(); ++i) {
                const QByteArrayView field = LeggiCampo(lines, i, selector - 1);
                const bool shownRow = selector == 0 || Platform::containsIgnoringAsciiCase(field, search);
                const bool expectedRow = selector == 0 || referenceContains(field, search);
                if (shownRow != expectedRow)
                    return QStringLiteral("search for \"%1\" in field \"%2\" gives %3")
                        .arg(shown(search), shown(field))
                        .arg(shownRow);
            }
        }
        // A search must equal its own upper case when ASCII case is ignored.
        if (!Platform::equalsIgnoringAsciiCase(search, Platform::asciiUpper(search)))
            return QStringLiteral("\"%1\" differs from its upper case").arg(shown(search));
    }
    return {};
}

QString documentsFixture(QByteArray *program)
{
    // Made once for all calls and destroyed at exit; a failure stays recorded, so every later call
    // reports it.
    static const std::unique_ptr<Fixture> fixture = makeFixture();
    *program = fixture->error.isEmpty() ? QFile::encodeName(fixture->root.path()) : QByteArray();
    return fixture->error;
}

QString documentRules(QByteArrayView data)
{
    // Splitting keeps empty parts, so the list always has a first line to take.
    QStringList list = QString::fromUtf8(data).split(u'\n');
    const QString link = list.takeFirst();

    // Upper case must keep the length and agree unit by unit with foldUnit.
    const QString upper = Platform::asciiUpper(QStringView(link));
    if (upper.size() != link.size())
        return QStringLiteral("upper case changes the length");
    for (qsizetype i = 0; i < link.size(); ++i) {
        if (upper[i].unicode() != foldUnit(link[i].unicode()))
            return QStringLiteral("upper case differs at %1").arg(i);
    }
    const bool web = referenceIsWebLink(link);
    // Case must not change whether a link counts as a web link.
    if (Documents::isWebLink(link) != web || Documents::isWebLink(upper) != web)
        return QStringLiteral("\"%1\" taken for %2 web link").arg(link, web ? u"no" : u"a");
    const QString name = Documents::documentName(upper);
    if (name != referenceDocumentName(upper))
        return QStringLiteral("document name \"%1\"").arg(name);

    for (const QString &line : std::as_const(list)) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QStringView value = QStringView(line).mid(equals + 1);
        // Every value after an '=' is parsed by both rules, whatever its key.
        if (Documents::parseListedSize(value) != referenceNumber(value))
            return QStringLiteral("size \"%1\"").arg(value);
    }

    QByteArray program;
    const QString fixtureError = documentsFixture(&program);
    if (!fixtureError.isEmpty())
        return QStringLiteral("fixture: ") + fixtureError;
    // Compares the listed size, then runs the whole document check for key.
    const auto lookUp = [&](QStringView key) {
        if (Documents::listedSize(list, key) != referenceListedSize(list, key))
            return QStringLiteral("listed size of \"%1\"").arg(key);
        return checkDocument(list, program, key);
    };
    // The raw link is tried as a key too; when it has a slash, both sides must refuse it.
    for (const QString &key : {name, link}) {
        const QString broken = lookUp(key);
        if (!broken.isEmpty())
            return broken;
    }
    // Each listed key as a link would name it, in capitals; a bounded number, since
    // each may list the folder.
    int keys = 0;
    for (const QString &line : std::as_const(list)) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        // At most 32 keys, since each check may read the folders.
        if (++keys > 32)
            break;
        // For example "nuovatar.pdf=584061" is looked up as "NUOVATAR.PDF" and must resolve past
        // the decoy to nuovatar.pdf.
        const QString broken = lookUp(Platform::asciiUpper(QStringView(line).left(equals)));
        if (!broken.isEmpty())
            return broken;
    }
    return {};
}

QString htmlPage(QByteArrayView data)
{
    // A widget needs a QApplication; a QCoreApplication alone is not enough.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return QStringLiteral("no application");
    // Splitting at the last zero lets the page itself hold zero bytes; at most 16 names follow it.
    const qsizetype zero = data.lastIndexOf('\0');
    const QByteArrayView page = zero < 0 ? data : data.first(zero);
    QList<QByteArray> names;
    if (zero >= 0)
        names = data.sliced(zero + 1).toByteArray().split('\n');
    if (names.size() > 16)
        names.resize(16);

    Platform::HtmlViewer viewer;
    // Errors are swallowed so that loading goes on without a report.
    viewer.setErrorReporter([](const QString &) {});
    // A fixed size gives the scroll bars a viewport to work against.
    viewer.resize(320, 240);
    viewer.LoadFromBuffer(page.data(), page.size());
    const QScrollBar *const vertical = viewer.verticalScrollBar();
    const QScrollBar *const horizontal = viewer.horizontalScrollBar();
    if (!viewer.currentFile().isEmpty())
        return QStringLiteral("a page from memory has a file");
    if (vertical->value() != 0 || horizontal->value() != 0)
        return QStringLiteral("a new page is not shown from its top");

    // The page's own links within itself, as a click would follow them.
    QStringList ownAnchors;
    // At most 16 '#' links, taken from the text fragments' formats.
    for (QTextBlock block = viewer.document()->begin(); block.isValid() && ownAnchors.size() < 16; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (href.startsWith(u'#'))
                ownAnchors << href;
        }
    }
    // Results are not checked; following the links must simply come back.
    for (const QString &href : std::as_const(ownAnchors)) {
        viewer.followLink(href);
        viewer.isVisited(href);
    }
    for (const QByteArray &bytes : std::as_const(names)) {
        // Names reach the view through the code page, as typed names would.
        const QString name = Platform::decodeAnsi(bytes);
        const int before = vertical->value();
        const bool found = viewer.goToAnchor(name);
        // A missing anchor must leave the page where it was; a found one must put the horizontal
        // bar back at 0.
        if (!found && vertical->value() != before)
            return QStringLiteral("the missing anchor \"%1\" scrolled the page").arg(name);
        if (found && horizontal->value() != 0)
            return QStringLiteral("anchor \"%1\" kept the horizontal position").arg(name);
        viewer.followLink(u'#' + name);
    }
    // Grabbing makes the view paint the page as it now stands.
    viewer.grab();

    // Loading again after the anchors have scrolled it must return to the top.
    viewer.LoadFromBuffer(page.data(), page.size());
    if (vertical->value() != 0 || horizontal->value() != 0)
        return QStringLiteral("the page loaded again is not shown from its top");
    return {};
}

namespace {

QByteArray encodedPicture(QSize size, const char *format)
{
    // If the format cannot be written, the result is empty.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

Edition::Entry fileEntry(const QByteArray &bytes)
{
    // The size is taken from the bytes, so the entry agrees with its content.
    return Edition::Entry{Edition::Entry::Kind::File, bytes.size(), bytes};
}

// A small edition that passes the check: tiny photos (a note each), a logotype of
// its size, plain pages, and one listed document.
const Edition::Folder &baseEdition()
{
    // Built once; editionCheck copies it before adding its own entries.
    static const Edition::Folder edition = [] {
        Edition::Folder folder;
        folder["edition.txt"] = fileEntry("name = fuzz\nheading = ORDINE\ncaption = ALBO\n");
        folder["html"] = Edition::Entry{Edition::Entry::Kind::Folder, 0, {}};
        for (const QString &page : Edition::pageNames())
            folder["html/" + page.toLatin1() + ".htm"] = fileEntry("<p>" + page.toLatin1() + "</p>");
        folder["pictures"] = Edition::Entry{Edition::Entry::Kind::Folder, 0, {}};
        const QByteArray photo = encodedPicture(QSize(2, 2), "JPEG");
        for (const char *name : {"pictures/logo.jpg", "pictures/foto1.jpg", "pictures/foto2.jpg"})
            folder[name] = fileEntry(photo);
        folder["pictures/logotipo.bmp"] = fileEntry(encodedPicture(QSize(120, 19), "BMP"));
        folder["Documenti"] = Edition::Entry{Edition::Entry::Kind::Folder, 0, {}};
        // A listed document with a size but no content.
        folder["Documenti/prova.pdf"] = Edition::Entry{Edition::Entry::Kind::File, 594, {}};
        return folder;
    }();
    return edition;
}

} // namespace

QString editionCheck(QByteArrayView data)
{
    if (!QCoreApplication::instance())
        return QStringLiteral("no application");
    // Two bytes, low one first: 0x05 0x01 gives 261; with fewer than two bytes, both register and
    // page are empty.
    const qsizetype length = data.size() < 2 ? 0 : qsizetype(uchar(data[0]) | (uchar(data[1]) << 8));
    const QByteArrayView rest = data.size() < 2 ? QByteArrayView() : data.sliced(2);
    // A length beyond the rest takes all of it and leaves the page empty.
    const QByteArrayView albo = rest.first(std::min(length, rest.size()));
    const QByteArrayView page = rest.sliced(albo.size());

    Edition::Folder edition = baseEdition();
    edition["ALBO.txt"] = fileEntry(albo.toByteArray());
    edition["html/CONSCOMM.htm"] = fileEntry(page.toByteArray());
    const Edition::Checked checked = Edition::check(edition);
    // Every problem counts, whether it is an error or not.
    for (const Edition::Problem &problem : checked.problems) {
        const QString line = Edition::formatted(problem);
        if (problem.file.isEmpty())
            return QStringLiteral("a problem names no file: ") + line;
        if (line.contains(u'\n') || line.contains(u'\r'))
            return QStringLiteral("a problem takes more than one line: ") + line;
    }
    // Nothing built means nothing more to check.
    if (!checked.built)
        return {};
    // As converted, the register and the page pass again, unchanged.
    const QByteArray &converted = checked.built->registerText;
    if (converted.contains('\0'))
        return QStringLiteral("the register passed with a zero byte");
    // The stored register must pass the register check once more.
    if (Edition::hasErrors(Edition::checkRegister(converted)))
        return QStringLiteral("the converted register no longer passes");
    const QByteArray &convertedPage = checked.built->pages.at(QStringLiteral("CONSCOMM"));
    if (Edition::hasErrors(Edition::checkPage(convertedPage, QStringLiteral("html/CONSCOMM.htm"), checked.built->documents)))
        return QStringLiteral("the converted page no longer passes");
    return {};
}

} // namespace Fuzz
