/*
 * Checks an edition folder, given as a map from paths to entries, and builds what the program
 * needs when no error is found. check runs its parts in order: the settings in edition.txt, the
 * local document list, and the register converted to Windows-1252 with CR LF. It then converts
 * each of the ten pages and scans it for links and pictures, checks the pictures, and flags stray
 * top-level entries. Problems gather in one list, with the document list's own problems added
 * after the pictures' problems. Built is handed over only when hasErrors finds no error. Page
 * links are judged with the same Documents functions the pane uses on a click.
 */
#include "edition/EditionCheck.h"

#include "controls/LinkKind.h"
#include "documents/LocalDocuments.h"
#include "edition/Conversion.h"
#include "platform/Text.h"
#include "register/RegisterLines.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <set>

namespace Edition {

namespace {

const QString SettingsFile = QStringLiteral("edition.txt");
const QString RegisterFile = QStringLiteral("ALBO.txt");
const QString ListFile = QStringLiteral("documents.txt");
const QByteArray DocumentsFolder = QByteArrayLiteral("Documenti");

// A picture's designed size, which the control stretches any other size to.
constexpr QSize PhotoSize(350, 200);
// checkPicture requires this size exactly, unlike a photo, whose other size is only a note.
constexpr QSize LogotypeSize(120, 19);
// Photos are numbered up to foto4.jpg.
constexpr int MostPhotos = 4;

// UTF-8 text without its byte-order mark.
QString fromUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

// A path as a message shows it: UTF-8 as it is, other bytes percent-encoded.
QString shownPath(QByteArrayView path)
{
    // A UTF-8 path that holds a line break is percent-encoded too, so the message stays on one
    // line.
    if (isUtf8(path) && !path.contains('\n') && !path.contains('\r'))
        return fromUtf8(path);
    // A byte 0xE8 shows as %E8, while "/" and the listed punctuation stay literal.
    return QString::fromLatin1(path.toByteArray().toPercentEncoding("/ !#$&'()*+,;=@[]~"));
}

// The lines of a text file: LF ends a line, and a CR before it goes with it.
QStringList textLines(const QString &text)
{
    // Splitting on LF alone leaves the CR of a CR LF at the line's end, which is dropped below; a
    // lone CR stays inside its line.
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // A final LF leaves an empty last piece, which is not counted as a line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Text from the edition in quotes, with control characters written as \n, \r, \t or
// \xNN, so that a problem always stays on its one line.
QString quoted(QStringView text)
{
    QString shown = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'\n')
            shown += QStringLiteral("\\n");
        else if (c == u'\r')
            shown += QStringLiteral("\\r");
        else if (c == u'\t')
            shown += QStringLiteral("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0)
                 || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            shown += c;
    }
    return shown + u'"';
}

// The entry at path, when it is a file; a missing entry or one of another kind is an
// error, why saying what the file is for.
const Entry *requiredFile(const Folder &folder, const QByteArray &path, const QString &why, Problems &problems)
{
    const auto found = folder.find(path);
    if (found == folder.end()) {
        problems << Problem{shownPath(path), 0, QStringLiteral("missing: ") + why};
        return nullptr;
    }
    if (found->second.kind != Entry::Kind::File) {
        problems << Problem{shownPath(path), 0, QStringLiteral("not a regular file: ") + why};
        return nullptr;
    }
    return &found->second;
}

// The entries directly inside the folder at prefix ("html/"), by their names.
std::map<QByteArray, const Entry *> entriesIn(const Folder &folder, QByteArrayView prefix)
{
    std::map<QByteArray, const Entry *> entries;
    for (const auto &[path, entry] : folder) {
        // A direct entry must match the prefix and have no further "/": "html/a.htm" is in,
        // "html/sub/x.htm" is not, and "html" itself is not.
        if (!path.startsWith(prefix))
            continue;
        const QByteArray name = path.mid(prefix.size());
        if (!name.isEmpty() && !name.contains('/'))
            entries.emplace(name, &entry);
    }
    return entries;
}

// --- the local document list ---

struct DocumentList
{
    // The name=size lines that go into Built for the program's lookups.
    QStringList lines;
    Problems problems;
};

DocumentList documentList(const Folder &folder)
{
    DocumentList list;
    Problems &problems = list.problems;
    const QByteArray prefix = DocumentsFolder + '/';
    const bool hasFolder = folder.count(DocumentsFolder) > 0;
    if (hasFolder && folder.at(DocumentsFolder).kind != Entry::Kind::Folder)
        problems << Problem{QString::fromLatin1(DocumentsFolder), 0,
                            QStringLiteral("not a folder: the local documents lie in the folder Documenti")};

    // The files that can stand in the list, by name; each name once when case is ignored.
    std::map<QByteArray, qint64> files;
    QHash<QByteArray, QByteArray> byFoldedName;
    // A file can collect several problems; any one of them keeps it out of files.
    for (const auto &[name, entry] : entriesIn(folder, prefix)) {
        const QString file = shownPath(prefix + name);
        bool usable = true;
        if (entry->kind != Entry::Kind::File) {
            problems << Problem{file, 0, QStringLiteral("not a regular file: a local document is a plain file")};
            usable = false;
        }
        if (!isUtf8(name)) {
            problems << Problem{file, 0,
                                QStringLiteral("the name is not UTF-8, so it cannot stand in the document list")};
            usable = false;
        } else if (name.contains('=')) {
            problems << Problem{file, 0,
                                QStringLiteral("the name holds \"=\", which ends a name in the document list")};
            usable = false;
        } else if (name.contains('\n') || name.contains('\r')) {
            problems << Problem{file, 0,
                                QStringLiteral("the name holds a line break, which ends a line of the document list")};
            usable = false;
        }
        // Names are folded with ASCII upper-casing, as the lookup folds them. Since entriesIn is
        // in byte order, the first spelling keeps the folded slot, and later spellings are
        // reported against it. Names that fail other checks still take their slot.
        const QByteArray folded = Platform::asciiUpper(name);
        if (const auto same = byFoldedName.constFind(folded); same != byFoldedName.constEnd()) {
            problems << Problem{file, 0,
                                QStringLiteral("the same name as %1 when case is ignored, as the lookup ignores it")
                                    .arg(shownPath(prefix + *same))};
            usable = false;
        } else {
            byFoldedName.insert(folded, name);
        }
        if (usable)
            files.emplace(name, entry->size);
    }

    // Without documents.txt the list is generated from the usable files, and that is no problem in
    // itself.
    const auto listFile = folder.find(ListFile.toUtf8());
    if (listFile == folder.end()) {
        // Made from the files themselves, so a listed size cannot differ from its file.
        for (const auto &[name, size] : files)
            list.lines << fromUtf8(name) + u'=' + QString::number(size);
        return list;
    }
    if (listFile->second.kind != Entry::Kind::File) {
        problems << Problem{ListFile, 0, QStringLiteral("not a regular file: it holds the local document list")};
        return list;
    }
    const QByteArray &bytes = listFile->second.bytes;
    if (!isUtf8(bytes)) {
        problems << Problem{ListFile, 0, QStringLiteral("not UTF-8 text")};
        return list;
    }
    const QStringList lines = textLines(fromUtf8(bytes));
    QHash<QString, int> listedOn;
    std::set<QByteArray> listed;
    // number counts every line from 1, empty ones included, so messages match the file.
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const int number = i + 1;
        if (line.isEmpty())
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            problems << Problem{ListFile, number, QStringLiteral("not a \"name=size\" line")};
            continue;
        }
        const QString name = line.left(equals);
        const QStringView value = QStringView(line).mid(equals + 1);
        // Every line with "=" is kept, even one reported below, so the program's list holds what
        // the file holds.
        list.lines << line;
        if (name.isEmpty()) {
            problems << Problem{ListFile, number, QStringLiteral("no name before \"=\"")};
            continue;
        }
        const std::optional<qint64> size = Documents::parseListedSize(value);
        if (!size)
            problems << Problem{ListFile, number,
                                QStringLiteral("the size %1 is not a plain decimal number of bytes")
                                    .arg(quoted(value))};
        // Only the first occurrence of a folded name goes on to the file checks, since the lookup
        // takes the first.
        const QString folded = Platform::asciiUpper(name);
        if (const auto first = listedOn.constFind(folded); first != listedOn.constEnd()) {
            problems << Problem{ListFile, number,
                                QStringLiteral("%1 is listed on line %2 already, and the lookup, which ignores case, "
                                               "takes the first")
                                    .arg(quoted(name))
                                    .arg(*first)};
            continue;
        }
        listedOn.insert(folded, number);
        // The folded key finds the folder's spelling, so a listed "Doc.pdf" matches a file
        // "DOC.PDF". A file that failed its own checks is not in files and counts as absent.
        const auto file = byFoldedName.constFind(folded.toUtf8());
        if (file == byFoldedName.constEnd() || !files.count(*file)) {
            // Without a Documenti folder, missing listed names are not reported one by one.
            if (hasFolder)
                problems << Problem{ListFile, number,
                                    QStringLiteral("%1 is not in Documenti: a link to it does nothing until it is")
                                        .arg(quoted(name)),
                                    true};
            continue;
        }
        listed.insert(*file);
        // A size that failed to parse was reported above, so only a parsed size is compared.
        if (size && files.at(*file) != *size)
            problems << Problem{ListFile, number,
                                QStringLiteral("%1 is listed with %2 bytes, but %3 has %4: a link to it would do "
                                               "nothing")
                                    .arg(quoted(name))
                                    .arg(*size)
                                    .arg(shownPath(prefix + *file))
                                    .arg(files.at(*file))};
    }
    // Usable files that no first-occurrence line matched get a note.
    for (const auto &[name, size] : files) {
        if (!listed.count(name))
            problems << Problem{shownPath(prefix + name), 0,
                                QStringLiteral("not in documents.txt: no link can open it"), true};
    }
    return list;
}

// --- pictures ---

struct PictureRule
{
    QByteArray name;
    QByteArray format;
    QString what;
};

QString sizeText(QSize size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

// The bits a pixel of a BMP file, from its header; 0 when the header is too short.
int bmpBitsPerPixel(QByteArrayView bytes)
{
    // Offset 28 holds the BMP info header's 16-bit little-endian bit count: 14 bytes of file
    // header plus 14 into the info header.
    constexpr qsizetype BitCountAt = 28;
    if (bytes.size() < BitCountAt + 2)
        return 0;
    return uchar(bytes[BitCountAt]) | (uchar(bytes[BitCountAt + 1]) << 8);
}

void checkPicture(const Entry &entry, const PictureRule &rule, Problems &problems)
{
    const QString file = QStringLiteral("pictures/") + QString::fromLatin1(rule.name);
    QBuffer buffer;
    buffer.setData(entry.bytes);
    QImageReader reader(&buffer, rule.format);
    // The format comes from the rule alone, so a file of another format under a .jpg name fails to
    // decode and is reported.
    reader.setDecideFormatFromContent(false);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        problems << Problem{file, 0,
                            QStringLiteral("does not decode as a %1 picture").arg(QString::fromLatin1(rule.format))};
        return;
    }
    // For the logotype a wrong size is an error and a bit depth other than 24 only a note; for a
    // photo, another size is a note.
    if (rule.name == "logotipo.bmp") {
        if (picture.size() != LogotypeSize)
            problems << Problem{file, 0,
                                QStringLiteral("is %1 pixels: the order's logotype is %2")
                                    .arg(sizeText(picture.size()), sizeText(LogotypeSize))};
        if (const int bits = bmpBitsPerPixel(entry.bytes); bits != 24)
            problems << Problem{file, 0,
                                QStringLiteral("has %1 bits a pixel: the logotype is drawn as 24-bit colour on the "
                                               "navy background, with nothing made transparent")
                                    .arg(bits),
                                true};
    } else if (picture.size() != PhotoSize) {
        problems << Problem{file, 0,
                            QStringLiteral("is %1 pixels: it is stretched to %2")
                                .arg(sizeText(picture.size()), sizeText(PhotoSize)),
                            true};
    }
}

QByteArray photoName(int number)
{
    return "foto" + QByteArray::number(number) + ".jpg";
}

QByteArrayList checkPictures(const Folder &folder, Problems &problems)
{
    const std::map<QByteArray, const Entry *> entries = entriesIn(folder, "pictures/");
    int photos = 0;
    // Counts down from 4 and stops at the highest photo present: with only foto1 and foto3, photos
    // is 3.
    for (int number = MostPhotos; number >= 1 && photos == 0; --number) {
        if (entries.count(photoName(number)))
            photos = number;
    }
    QList<PictureRule> rules{{"logo.jpg", "JPEG", QStringLiteral("the picture show's background")}};
    // More than two photos requires all four, otherwise two: photos 3 gives 4, and photos 0 or 1
    // gives 2.
    const int expected = photos > 2 ? MostPhotos : 2;
    for (int number = 1; number <= expected; ++number)
        rules << PictureRule{photoName(number), "JPEG", QStringLiteral("photo %1 of the picture show").arg(number)};
    rules << PictureRule{"logotipo.bmp", "BMP", QStringLiteral("the order's logotype")};

    QByteArrayList pictures;
    for (const PictureRule &rule : rules) {
        const QByteArray path = "pictures/" + rule.name;
        const auto found = entries.find(rule.name);
        if (found == entries.end()) {
            // The missing fourth photo after three, and the missing second after one, are reported
            // with the reason that count cannot work.
            if (photos == 3 && rule.name == photoName(MostPhotos)) {
                problems << Problem{QStringLiteral("pictures/foto3.jpg"), 0,
                                    QStringLiteral("three photos: the photo store's four places take them in order, "
                                                   "so the first would follow itself and slide onto itself; give "
                                                   "two photos (foto1.jpg, foto2.jpg) or four (foto1.jpg to "
                                                   "foto4.jpg)")};
            } else if (photos == 1 && rule.name == photoName(2)) {
                problems << Problem{QString::fromLatin1(path), 0,
                                    QStringLiteral("missing: with one photo the picture show would slide it onto "
                                                   "itself; give two photos (foto1.jpg, foto2.jpg) or four "
                                                   "(foto1.jpg to foto4.jpg)")};
            } else {
                problems << Problem{QString::fromLatin1(path), 0, QStringLiteral("missing: ") + rule.what};
            }
            continue;
        }
        if (found->second->kind != Entry::Kind::File) {
            problems << Problem{QString::fromLatin1(path), 0, QStringLiteral("not a regular file: ") + rule.what};
            continue;
        }
        checkPicture(*found->second, rule, problems);
        // A picture that exists as a file is listed even if checkPicture reported it; an error
        // among its problems stops the build through hasErrors instead.
        pictures << path;
    }
    for (const auto &entry : entries) {
        const QByteArray &name = entry.first;
        // Every entry in pictures/ that no rule names is an error.
        const bool known = std::any_of(rules.begin(), rules.end(),
                                       [&name](const PictureRule &rule) { return rule.name == name; });
        if (!known)
            problems << Problem{shownPath("pictures/" + name), 0,
                                QStringLiteral("none of the edition's pictures (logo.jpg, foto1.jpg to foto4.jpg, "
                                               "logotipo.bmp)")};
    }
    return pictures;
}

// --- pages ---

// The text of a character reference at text[at] ("&amp;", "&#38;", "&#x26;"), and
// its length; nothing for an unknown one, which stays as written.
std::optional<std::pair<QString, qsizetype>> characterReference(QStringView text, qsizetype at)
{
    // The semicolon must lie within ten characters of "&", so a lone "&" in text is not read as a
    // long name; for "&amp;" the name is "amp" and the length 5.
    const qsizetype semicolon = text.indexOf(u';', at);
    if (semicolon < 0 || semicolon - at > 10)
        return std::nullopt;
    const QStringView name = text.mid(at + 1, semicolon - at - 1);
    const qsizetype length = semicolon - at + 1;
    static const QHash<QString, QString> named{{QStringLiteral("amp"), QStringLiteral("&")},
                                               {QStringLiteral("lt"), QStringLiteral("<")},
                                               {QStringLiteral("gt"), QStringLiteral(">")},
                                               {QStringLiteral("quot"), QStringLiteral("\"")},
                                               {QStringLiteral("apos"), QStringLiteral("'")},
                                               {QStringLiteral("nbsp"), QString(QChar(0xA0))}};
    if (const auto found = named.constFind(name.toString()); found != named.constEnd())
        return std::pair{*found, length};
    if (name.startsWith(u'#')) {
        bool ok = false;
        // "&#x26;" and "&#X26;" are read as hexadecimal and "&#38;" as decimal. Zero, surrogate
        // values and values beyond U+10FFFF stay as written.
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF))
            return std::pair{QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1), length};
    }
    return std::nullopt;
}

QString withReferencesResolved(QStringView text)
{
    QString resolved;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (const auto reference = characterReference(text, i)) {
                resolved += reference->first;
                // For "&amp;" with length 5, i moves on 4 here and 1 more at the loop's end.
                i += reference->second - 1;
                continue;
            }
        }
        resolved += text[i];
    }
    return resolved;
}

bool isNameCharacter(QChar c)
{
    // Letters and digits of any script, plus "-", "_" and ":", make up a tag name.
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

bool startsWithAsciiCaseless(QStringView text, QStringView prefix)
{
    return text.size() >= prefix.size() && Platform::equalsIgnoringAsciiCase(text.left(prefix.size()), prefix);
}

} // namespace

const QStringList &pageNames()
{
    // Each edition holds each of these as html/NAME.htm, and check reports them in this order.
    static const QStringList names{
        QStringLiteral("CONSCOMM"),    QStringLiteral("NORME"),       QStringLiteral("ABILITATI818"),
        QStringLiteral("NORMEDEO"),    QStringLiteral("ABILITATI494"), QStringLiteral("TARIFFAL143"),
        QStringLiteral("POLIMETRICA"), QStringLiteral("TARIFFA352"),  QStringLiteral("TARIFFAURB"),
        QStringLiteral("DM4IV"),
    };
    return names;
}

QList<PageReference> pageReferences(const QString &page)
{
    QList<PageReference> references;
    int line = 1;
    qsizetype i = 0;
    const qsizetype size = page.size();
    // Moves on by one character, counting the line breaks passed.
    const auto step = [&] {
        // The same line rule as lineAt: a CR before an LF is counted at the LF.
        if (page[i] == u'\n' || (page[i] == u'\r' && (i + 1 >= size || page[i + 1] != u'\n')))
            ++line;
        ++i;
    };
    const auto skipSpace = [&] {
        while (i < size && page[i].isSpace())
            step();
    };
    while (i < size) {
        if (page[i] != u'<') {
            step();
            continue;
        }
        // A comment is skipped whole, so links inside it are not reported; an unclosed comment
        // runs to the end of the page.
        if (QStringView(page).mid(i).startsWith(u"<!--")) {
            const qsizetype end = page.indexOf(QStringLiteral("-->"), i + 4);
            const qsizetype stop = end < 0 ? size : end + 3;
            while (i < stop)
                step();
            continue;
        }
        step();
        const qsizetype nameStart = i;
        while (i < size && isNameCharacter(page[i]))
            step();
        const QString tag = page.mid(nameStart, i - nameStart).toLower();
        // A "<" with no name after it, as in "</a>", is passed over like text.
        if (tag.isEmpty())
            continue;
        while (i < size && page[i] != u'>') {
            skipSpace();
            const qsizetype attributeStart = i;
            while (i < size && !page[i].isSpace() && page[i] != u'=' && page[i] != u'>')
                step();
            const QString attribute = page.mid(attributeStart, i - attributeStart).toLower();
            skipSpace();
            // An attribute without "=", such as "nowrap", has no value, and the scan goes on to
            // the next attribute.
            if (i >= size || page[i] != u'=') {
                if (attribute.isEmpty() && i < size && page[i] != u'>')
                    step();
                continue;
            }
            step();
            skipSpace();
            // Taken where the value starts, so a value spanning several lines is reported on its
            // first.
            const int valueLine = line;
            qsizetype valueStart = i;
            qsizetype valueEnd = i;
            // A quoted value runs to the same kind of quote, or to the end of the page when
            // unclosed; an unquoted value stops at a blank or ">".
            if (i < size && (page[i] == u'"' || page[i] == u'\'')) {
                const QChar quote = page[i];
                step();
                valueStart = i;
                while (i < size && page[i] != quote)
                    step();
                valueEnd = i;
                if (i < size)
                    step();
            } else {
                while (i < size && !page[i].isSpace() && page[i] != u'>')
                    step();
                valueEnd = i;
            }
            // Tag and attribute were lower-cased, so "A HREF" counts too; the value has its
            // character references resolved, so "&amp;" reads as "&".
            const bool link = tag == u"a" && attribute == u"href";
            const bool picture = tag == u"img" && attribute == u"src";
            if (link || picture)
                references << PageReference{
                    link ? PageReference::Kind::Link : PageReference::Kind::Picture,
                    withReferencesResolved(QStringView(page).mid(valueStart, valueEnd - valueStart)), valueLine};
        }
        if (i < size)
            step();
    }
    return references;
}

Problems checkPage(QByteArrayView bytes, const QString &file, const QStringList &documents)
{
    Problems problems;
    // The converted page's bytes are read as Windows-1252 for the scan.
    for (const PageReference &reference : pageReferences(Platform::decodeAnsi(bytes))) {
        const QString &target = reference.target;
        if (reference.kind == PageReference::Kind::Picture) {
            // Every picture source is reported: a web address as a note, anything else as an
            // error.
            if (startsWithAsciiCaseless(target, u"http://") || startsWithAsciiCaseless(target, u"https://"))
                problems << Problem{file, reference.line,
                                    QStringLiteral("the picture %1 is not shown: the page view fetches nothing "
                                                   "from the web")
                                        .arg(quoted(target)),
                                    true};
            else
                problems << Problem{file, reference.line,
                                    QStringLiteral("the picture %1 is neither a web address nor a place in this "
                                                   "page: the page view would look for it in the current folder "
                                                   "and fail")
                                        .arg(quoted(target))};
            continue;
        }
        // The page pane's own rule, on the link as the pane upper-cases it.
        const QString upper = Platform::asciiUpper(target);
        if (Documents::isWebLink(upper)) {
            const QString name = Documents::documentName(target);
            // The message shows the name as written, while the lookup uses the name from the
            // upper-cased link, as the pane does; an empty name, from a link ending in "/", is not
            // reported.
            if (!name.isEmpty() && !Documents::listedSize(documents, Documents::documentName(upper)))
                problems << Problem{file, reference.line,
                                    QStringLiteral("the link %1 names the local document %2, which the document "
                                                   "list lacks: a click on it would do nothing")
                                        .arg(quoted(target), quoted(name))};
            continue;
        }
        // A link to a place in the page is left alone.
        if (target.startsWith(u'#'))
            continue;
        const qsizetype hash = target.indexOf(u'#');
        // Only the part before "#" goes to linkKind; any kind but Other is an error, and Other is
        // a note.
        if (Platform::linkKind(hash < 0 ? QStringView(target) : QStringView(target).left(hash))
            != Platform::LinkKind::Other) {
            problems << Problem{file, reference.line,
                                QStringLiteral("the link %1 is neither a web address nor a place in this page: the "
                                               "page view would look for it in the current folder and fail")
                                    .arg(quoted(target))};
        } else {
            problems << Problem{file, reference.line,
                                QStringLiteral("the link %1 does nothing when clicked").arg(quoted(target)), true};
        }
    }
    return problems;
}

Problems checkRegister(QByteArrayView bytes)
{
    Problems problems;
    // Only the first zero byte is reported.
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        problems << Problem{RegisterFile, lineAt(bytes, zero),
                            QStringLiteral("a zero byte: the register's text would end there")};
    qsizetype lineStart = 0;
    // lineStart moves past each CR and LF, so the column counts from the byte after the last one.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar byte = uchar(bytes[i]);
        if (byte == '\n' || byte == '\r') {
            lineStart = i + 1;
            continue;
        }
        if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D)
            problems << Problem{RegisterFile, lineAt(bytes, i),
                                QStringLiteral("column %1: the byte 0x%2 is undefined in Windows-1252")
                                    .arg(i - lineStart + 1)
                                    .arg(QString::number(byte, 16).toUpper())};
    }

    const RegisterLines lines = RegisterLines::fromText(bytes);
    if (lines.count() == 0) {
        problems << Problem{RegisterFile, 0,
                            QStringLiteral("empty: the register starts with the header line \"%1\"")
                                .arg(QString::fromLatin1(RegisterHeader))};
        return problems;
    }
    if (lines.line(0) != RegisterHeader)
        problems << Problem{RegisterFile, 1,
                            QStringLiteral("the first line is not the header of the six titles \"%1\"")
                                .arg(QString::fromLatin1(RegisterHeader))};
    // Member lines after each line, to say what an empty line would hide.
    std::vector<int> membersAfter(size_t(lines.count()), 0);
    // Filled from the end, so membersAfter[l] counts the non-empty lines after line l. For header,
    // A, empty, B, C, the empty line gets 2.
    for (qsizetype l = lines.count() - 2; l >= 0; --l)
        membersAfter[size_t(l)] = membersAfter[size_t(l + 1)] + (lines.line(l + 1).isEmpty() ? 0 : 1);
    QHash<QByteArray, qsizetype> numbers;
    for (qsizetype l = 1; l < lines.count(); ++l) {
        const QByteArrayView line = lines.line(l);
        const int number = int(l + 1);
        // An empty line with no member lines after it, such as a trailing one, is passed over.
        if (line.isEmpty()) {
            if (const int lost = membersAfter[size_t(l)]; lost > 0)
                problems << Problem{RegisterFile, number,
                                    QStringLiteral("an empty line ends the register at run time: %1 member "
                                                   "line%2 after it would be lost")
                                        .arg(lost)
                                        .arg(lost == 1 ? QString() : QStringLiteral("s"))};
            continue;
        }
        // Six bars with the last at the end make six fields: "a|b|c|d|e|f|" passes, while
        // "a|b|c|d|e|f|x" has six bars but text after the last.
        const qsizetype bars = line.count('|');
        if (bars != 6)
            problems << Problem{RegisterFile, number,
                                QStringLiteral("%1 \"|\": a member line is six fields, each ended by \"|\"").arg(bars)};
        else if (!line.endsWith('|'))
            problems << Problem{RegisterFile, number,
                                QStringLiteral("text after the last \"|\": a member line is six fields, each ended "
                                               "by \"|\"")};
        const QByteArray registration = fieldOf(line, 0).toByteArray();
        // An empty first field is not compared for duplicates.
        if (registration.isEmpty())
            continue;
        // The first line with a number wins, and later lines cite it as l + 1, the line counted
        // from 1.
        if (const auto first = numbers.constFind(registration); first != numbers.constEnd())
            problems << Problem{RegisterFile, number,
                                QStringLiteral("the registration number %1 is used on line %2 already")
                                    .arg(Platform::decodeAnsi(registration))
                                    .arg(*first + 1)};
        else
            numbers.insert(registration, l);
    }
    return problems;
}

Problems checkSettings(QByteArrayView bytes, Built *built)
{
    Problems problems;
    if (!isUtf8(bytes)) {
        problems << Problem{SettingsFile, 0, QStringLiteral("not UTF-8 text")};
        return problems;
    }
    // Anchored, so the whole value must match: "ab-1" passes, while "ab 1" or a
    // seventeen-character name does not.
    static const QRegularExpression validName(QStringLiteral("^[A-Za-z0-9-]{1,16}$"));
    const QStringList keys{QStringLiteral("name"), QStringLiteral("heading"), QStringLiteral("caption")};
    QHash<QString, int> setOn;
    QHash<QString, QString> values;
    const QStringList lines = textLines(fromUtf8(bytes));
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        // Trimmed before the blank and "#" tests, so an indented comment is skipped too.
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            problems << Problem{SettingsFile, number, QStringLiteral("not a \"key = value\" line")};
            continue;
        }
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (!keys.contains(key)) {
            problems << Problem{SettingsFile, number,
                                QStringLiteral("unknown key %1: the keys are name, heading and caption")
                                    .arg(quoted(key))};
            continue;
        }
        // A repeated key is reported and its value ignored, so the first value stands.
        if (const auto first = setOn.constFind(key); first != setOn.constEnd()) {
            problems << Problem{SettingsFile, number,
                                QStringLiteral("%1 is set on line %2 already").arg(quoted(key)).arg(*first)};
            continue;
        }
        setOn.insert(key, number);
        values.insert(key, value);
        // The name is only matched against the pattern; heading and caption go on to the emptiness
        // and Windows-1252 checks.
        if (key == u"name") {
            if (!validName.match(value).hasMatch())
                problems << Problem{SettingsFile, number,
                                    QStringLiteral("the name %1 is not 1 to 16 letters, digits and \"-\": it names "
                                                   "files and the disc")
                                        .arg(quoted(value))};
            continue;
        }
        if (value.isEmpty()) {
            if (key == u"heading")
                problems << Problem{SettingsFile, number, QStringLiteral("the heading is empty")};
            else
                problems << Problem{SettingsFile, number, QStringLiteral("the caption is empty"), true};
        }
        // Columns as the line stands in the file.
        Problems unencodable;
        // The converted bytes are not kept. toWindows1252 counts lines within this one line, so
        // each problem gets the file's line number and names the key.
        toWindows1252(lines[i].toUtf8(), SettingsFile, unencodable);
        for (Problem &problem : unencodable) {
            problem.line = number;
            problem.what = QStringLiteral("the %1 holds a character that Windows-1252 lacks: ").arg(key) + problem.what;
        }
        problems << unencodable;
    }
    for (const QString &key : keys) {
        if (!setOn.contains(key))
            problems << Problem{SettingsFile, 0,
                                QStringLiteral("no %1: an edition sets name, heading and caption").arg(quoted(key))};
    }
    // built may be null when only the problems are wanted; an unset key gives an empty string.
    if (built) {
        built->name = values.value(QStringLiteral("name"));
        built->heading = values.value(QStringLiteral("heading"));
        built->caption = values.value(QStringLiteral("caption"));
    }
    return problems;
}

Checked check(const Folder &folder)
{
    Checked checked;
    Problems &problems = checked.problems;
    Built built;

    // When edition.txt is missing or not a file, requiredFile reports it and the settings checks
    // are skipped.
    if (const Entry *settings = requiredFile(
            folder, SettingsFile.toUtf8(),
            QStringLiteral("it names the edition and holds the home pane's heading and caption"), problems))
        problems << checkSettings(settings->bytes, &built);

    // Built before the pages, since checkPage looks link names up in its lines; its problems are
    // appended after the pictures'.
    DocumentList documents = documentList(folder);
    built.documents = documents.lines;

    if (const Entry *albo = requiredFile(folder, RegisterFile.toUtf8(), QStringLiteral("the register"), problems)) {
        // Conversion comes before CR LF and both add problems; the register is then checked on the
        // final bytes that go into the build.
        built.registerText = withCrLf(toWindows1252(albo->bytes, RegisterFile, problems), RegisterFile, problems);
        problems << checkRegister(built.registerText);
    }

    for (const QString &page : pageNames()) {
        const QString file = QStringLiteral("html/") + page + QStringLiteral(".htm");
        const Entry *entry = requiredFile(folder, file.toUtf8(),
                                          QStringLiteral("the page the home pane's link %1 opens").arg(page), problems);
        if (!entry)
            continue;
        // Each page is checked on exactly the converted bytes stored in built.pages.
        const QByteArray converted = toWindows1252(entry->bytes, file, problems);
        problems << checkPage(converted, file, built.documents);
        built.pages.emplace(page, converted);
    }
    for (const auto &entry : entriesIn(folder, "html/")) {
        const QByteArray &name = entry.first;
        // Any file in html/ other than the ten NAME.htm pages is an error.
        const bool known = std::any_of(pageNames().begin(), pageNames().end(),
                                       [&name](const QString &page) { return name == page.toUtf8() + ".htm"; });
        if (!known)
            problems << Problem{shownPath("html/" + name), 0,
                                QStringLiteral("none of the ten pages, which are %1.htm")
                                    .arg(pageNames().join(QStringLiteral(".htm, ")))};
    }

    built.pictures = checkPictures(folder, problems);
    problems << documents.problems;

    // Only top-level paths, those without "/", are tested here; anything unknown at the top is a
    // note and stays out of the build.
    const std::set<QByteArray> known{SettingsFile.toUtf8(), RegisterFile.toUtf8(), ListFile.toUtf8(),
                                     "html", "pictures", DocumentsFolder};
    for (const auto &[path, entry] : folder) {
        if (!path.contains('/') && !known.count(path))
            problems << Problem{shownPath(path), 0, QStringLiteral("not part of an edition: the build leaves it out"),
                                true};
    }

    // Built is moved in only when hasErrors finds no error, so a failed check returns its problems
    // without a build.
    if (!hasErrors(problems))
        checked.built = std::move(built);
    return checked;
}

} // namespace Edition
