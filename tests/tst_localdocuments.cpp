/*
 * Unit tests, built on Qt Test, for the lookup of local documents. The simple cases cover spotting
 * web links, taking a document's name from a link, and reading a size from "name=size" lines. The
 * main case is findDocument: it finds a listed file in a documents folder beside the program, and
 * accepts it only when its size matches exactly and it resolves inside that folder. Each test
 * builds a fresh QTemporaryDir fixture with the helpers in the anonymous namespace, calls the code
 * under test, and compares the returned path, held as raw bytes, with the path it expects. Bytes
 * are used throughout, so names that are not UTF-8 survive; fixtures Qt cannot name are made with
 * POSIX calls. Later slots cover the program folder, file URLs, and isUnchanged after the fixture
 * is altered between the check and the hand-over.
 */
#include "documents/LocalDocuments.h"
#include "tests/FileFixtures.h"

#include <QByteArrayList>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Documents::documentName;
using Documents::isWebLink;
using Documents::listedSize;

namespace {

// The local document list as the main window holds it.
const QStringList DocumentList = {
    QStringLiteral("nuovatar.pdf=584061"),
    QStringLiteral("tab_completa.pdf=984469"),
    QStringLiteral("nuovatar_tabelle.pdf=133774"),
    QStringLiteral("nuovatar_esempi_quadro.pdf=71618"),
    QStringLiteral("nuovatar_esempi_tab_b1.pdf=72504"),
    QStringLiteral("nuovatar_esempi_tab_b2.pdf=134410"),
    QStringLiteral("nuovatar_esempi_tab_b3.pdf=111453"),
    QStringLiteral("nuovatar_esempi.pdf=543813"),
    QStringLiteral("nuovatar_esempi_tab_b4.pdf=81753"),
    QStringLiteral("nuovatar_metodi_note.pdf=61576"),
    QStringLiteral("nuovatar_esempi_tab_b6.pdf=94878"),
    QStringLiteral("nuovatar_metodi_unica.pdf=83010"),
    QStringLiteral("tabA-calcolo_protetta.zip=4619"),
    QStringLiteral("nuovatar_metodi_integrale.pdf=186188"),
    QStringLiteral("nuovatar_testo.pdf=95030"),
};

// Stands for an empty optional when listedSize results are compared; -1 never collides with a real
// result, since the "negative" row shows that signed values are refused.
constexpr qint64 NoSize = -1;

// The kinds of entry makeEntry can build under a given name. The link kinds differ only in where
// their target finally resolves: beside the entry, in a subfolder, out through the parent and
// back, outside the folder, nowhere, or in a loop.
enum class Entry {
    None,
    File,
    ReadOnlyFile,
    UnreadableFile,
    Folder,
    Fifo,
    LinkToFile,
    LinkToFifo,
    LinkToDevice,
    DanglingLink,
    LinkToFolder,
    LinkLoop,
    LinkIntoSubfolder,
    LinkOutAndBackIn,
    LinkOutside,
    LinkChainOutside,
};

// A file of size bytes, sparse: nothing is written, so even gigabytes cost no time.
void makeFile(const QString &path, qint64 size)
{
    // Opened write-only, so an existing file is truncated first; resize then extends it without
    // writing data. A failing QVERIFY here returns only from this helper, so callers check
    // QTest::currentTestFailed afterwards.
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QVERIFY(file.resize(size));
}

void makeLink(const QByteArray &target, const QString &path)
{
    // The POSIX call stores the target bytes exactly as given, so relative targets such as "sub"
    // or "../outside.pdf" resolve against the folder that holds the link.
    QCOMPARE(::symlink(target.constData(), QFile::encodeName(path).constData()), 0);
}

// Makes the entry name in folder; a file gets size bytes. Files outside the folder
// go into its parent, which the caller owns.
void makeEntry(const QString &folder, const QString &name, Entry kind, qint64 size)
{
    const QString path = QDir(folder).filePath(name);
    const QByteArray native = QFile::encodeName(path);
    // ".target" is the helper file or link that several kinds point at; "outside" names a file in
    // the folder's parent, which is the temporary root.
    const QString target = QDir(folder).filePath(QStringLiteral(".target"));
    const QString outside = QDir(folder).filePath(QStringLiteral("../outside.pdf"));
    switch (kind) {
    case Entry::None:
        return;
    case Entry::File:
    case Entry::ReadOnlyFile:
    case Entry::UnreadableFile: {
        makeFile(path, size);
        // Leaves read bits for owner, group and others and no write bits, so the file still opens
        // for reading.
        if (kind == Entry::ReadOnlyFile)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // Mode 0 removes even the owner's read bit; only the superuser ignores it, which
        // unreadableFileIsRefused works around.
        if (kind == Entry::UnreadableFile)
            QCOMPARE(::chmod(native.constData(), 0), 0);
        return;
    }
    case Entry::Folder:
        QVERIFY(QDir(folder).mkdir(name));
        return;
    case Entry::Fifo:
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        return;
    // The target is made through QFile with the given size, then linked by its full path, so the
    // entry resolves to a sibling inside the folder.
    case Entry::LinkToFile: {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
        file.close();
        QVERIFY(QFile::link(target, path));
        return;
    }
    case Entry::LinkToFifo:
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        QVERIFY(QFile::link(target, path));
        return;
    case Entry::LinkToDevice:
        // A character device outside the folder, reached through a link.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        return;
    case Entry::DanglingLink:
        // gone.pdf is never created, so the link has no target.
        QVERIFY(QFile::link(QDir(folder).filePath(QStringLiteral("gone.pdf")), path));
        return;
    case Entry::LinkToFolder:
        QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
        // A relative link to a real subfolder: it resolves, but to a folder.
        makeLink("sub", path);
        return;
    case Entry::LinkLoop:
        // The entry points at "loop" and "loop" points back at the entry, so resolving either
        // never ends in a file.
        makeLink("loop", path);
        makeLink(QFile::encodeName(name), QDir(folder).filePath(QStringLiteral("loop")));
        return;
    case Entry::LinkIntoSubfolder:
        QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
        makeFile(QDir(folder).filePath(QStringLiteral("sub/real.pdf")), size);
        makeLink("sub/real.pdf", path);
        return;
    case Entry::LinkOutAndBackIn:
        makeFile(target, size);
        // For a folder named Documenti the target is "../Documenti/.target": it climbs to the root
        // and comes back down, so it still ends inside.
        makeLink("../" + QFile::encodeName(QDir(folder).dirName()) + "/.target", path);
        return;
    case Entry::LinkOutside:
        makeFile(outside, size);
        // Resolves to the file in the temporary root, beside the documents folder.
        makeLink("../outside.pdf", path);
        return;
    case Entry::LinkChainOutside:
        makeFile(outside, size);
        // A two-hop chain: the entry points at ".target", which is inside, and ".target" holds the
        // absolute path of the outside file. Only the second hop leaves the folder.
        makeLink(QFile::encodeName(outside), target);
        makeLink(".target", path);
        return;
    }
}

// The documents folder of a fixture: "Documenti" inside a temporary folder, whose
// other entries are outside it.
QString makeDocumentsFolder(const QTemporaryDir &root)
{
    // An empty string signals failure; callers QVERIFY that it is not empty.
    const QString folder = QDir(root.path()).filePath(QStringLiteral("Documenti"));
    return QDir().mkdir(folder) ? folder : QString();
}

QByteArray pathOf(const std::optional<Documents::CheckedDocument> &checked)
{
    // An empty QByteArray stands for "no document", matching the empty expectation built from an
    // empty "checked" cell.
    return checked ? checked->path : QByteArray();
}

// Makes each item of layout under root: "a/b=5" a file of five bytes, "a/" a folder.
void makeLayout(const QString &root, const QStringList &layout)
{
    for (const QString &item : layout) {
        if (item.endsWith(u'/')) {
            QVERIFY(QDir(root).mkpath(item));
            continue;
        }
        // The split is at the last "=". For "Documenti/nuovatar.pdf=584061" this gives the path
        // "Documenti/nuovatar.pdf" and the size 584061; a malformed size parses as 0.
        const qsizetype equals = item.lastIndexOf(u'=');
        const QString path = QDir(root).filePath(item.left(equals));
        // Parent folders are created first, so "a/b/c=1" works without a separate "a/b/" item.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        makeFile(path, item.mid(equals + 1).toLongLong());
    }
}

} // namespace

// Qt Test runs each private slot in turn; a slot with a matching _data slot runs once per row of
// the table that slot fills, reading the row with QFETCH.
class TestLocalDocuments : public QObject
{
    Q_OBJECT

private slots:
    void isWebLink_data();
    void isWebLink();
    void documentName_data();
    void documentName();
    void listedSize_data();
    void listedSize();
    void validDocument_data();
    void validDocument();
    void unreadableFileIsRefused();
    void spellings_data();
    void spellings();
    void sizeAloneDecidesForHugeFiles_data();
    void sizeAloneDecidesForHugeFiles();
    void oddNames_data();
    void oddNames();
    void resolvesWithin_data();
    void resolvesWithin();
    void crowdedFolder();
    void programFolderIsWhereTheProgramFileLies();
    void programFolderThatIsNotUtf8();
    void fileUrl_data();
    void fileUrl();
    void changeBetweenCheckAndHandOver_data();
    void changeBetweenCheckAndHandOver();
};

void TestLocalDocuments::isWebLink_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("web");

    QTest::newRow("capitals") << QStringLiteral("HTTP://WWW.EXAMPLE.IT/NUOVATAR.PDF") << true;
    QTest::newRow("lower case") << QStringLiteral("http://www.example.it/nuovatar.pdf") << true;
    QTest::newRow("mixed case") << QStringLiteral("hTtP://x/y") << true;
    QTest::newRow("in a query") << QStringLiteral("pagina.htm?vai=http://x/nuovatar.pdf") << true;
    QTest::newRow("prefix alone") << QStringLiteral("http://") << true;
    QTest::newRow("secure prefix") << QStringLiteral("https://www.example.it/nuovatar.pdf") << false;
    QTest::newRow("secure prefix in capitals") << QStringLiteral("HTTPS://WWW.EXAMPLE.IT/") << false;
    QTest::newRow("one slash") << QStringLiteral("http:/x/nuovatar.pdf") << false;
    QTest::newRow("backslashes") << QStringLiteral("http:\\\\x\\nuovatar.pdf") << false;
    QTest::newRow("relative name") << QStringLiteral("nuovatar.pdf") << false;
    QTest::newRow("anchor") << QStringLiteral("#http") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blank inside the prefix") << QStringLiteral("http ://x/") << false;
}

void TestLocalDocuments::isWebLink()
{
    QFETCH(QString, link);
    QFETCH(bool, web);
    QCOMPARE(Documents::isWebLink(link), web);
}

// The rows show that the name is the text after the last "/". It is the whole text when there is
// no slash and empty when the text ends in a slash. Query and anchor are kept, and no other
// character separates.
void TestLocalDocuments::documentName_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("name");

    QTest::newRow("host, folder and file") << QStringLiteral("HTTP://WWW.EXAMPLE.IT/DOCUMENTI/NUOVATAR.PDF")
                                           << QStringLiteral("NUOVATAR.PDF");
    QTest::newRow("no slash is the whole text") << QStringLiteral("nuovatar.pdf") << QStringLiteral("nuovatar.pdf");
    QTest::newRow("ending in a slash") << QStringLiteral("HTTP://WWW.EXAMPLE.IT/DOCUMENTI/") << QString();
    QTest::newRow("host only with slash") << QStringLiteral("HTTP://WWW.EXAMPLE.IT/") << QString();
    QTest::newRow("host only") << QStringLiteral("HTTP://WWW.EXAMPLE.IT") << QStringLiteral("WWW.EXAMPLE.IT");
    QTest::newRow("query kept") << QStringLiteral("HTTP://X/NUOVATAR.PDF?V=2") << QStringLiteral("NUOVATAR.PDF?V=2");
    QTest::newRow("anchor kept") << QStringLiteral("HTTP://X/NUOVATAR.PDF#PAGE=3") << QStringLiteral("NUOVATAR.PDF#PAGE=3");
    QTest::newRow("backslash is no separator") << QStringLiteral("HTTP://X/DOC\\NUOVATAR.PDF")
                                               << QStringLiteral("DOC\\NUOVATAR.PDF");
    QTest::newRow("colon is no separator") << QStringLiteral("C:NUOVATAR.PDF") << QStringLiteral("C:NUOVATAR.PDF");
    // The last slash counts even when it sits inside a query, so only "NUOVATAR.PDF" remains.
    QTest::newRow("slash inside a query separates") << QStringLiteral("X.HTM?U=HTTP://Y/NUOVATAR.PDF")
                                                    << QStringLiteral("NUOVATAR.PDF");
    QTest::newRow("slash alone") << QStringLiteral("/") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestLocalDocuments::documentName()
{
    QFETCH(QString, link);
    QFETCH(QString, name);
    QCOMPARE(Documents::documentName(link), name);
}

// The rows fix the rules of a line. The key is the text before the first "=", compared without
// trimming and with case ignored. The value must be unsigned decimal digits that fit in qint64.
// The first line whose key matches decides, even when its value is bad.
void TestLocalDocuments::listedSize_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");

    QTest::newRow("first line") << DocumentList << QStringLiteral("nuovatar.pdf") << qint64(584061);
    QTest::newRow("last line") << DocumentList << QStringLiteral("nuovatar_testo.pdf") << qint64(95030);
    QTest::newRow("capitals") << DocumentList << QStringLiteral("NUOVATAR.PDF") << qint64(584061);
    QTest::newRow("zip in capitals") << DocumentList << QStringLiteral("TABA-CALCOLO_PROTETTA.ZIP") << qint64(4619);
    QTest::newRow("start of a key") << DocumentList << QStringLiteral("nuovatar") << NoSize;
    QTest::newRow("key with more") << DocumentList << QStringLiteral("nuovatar.pdf.bak") << NoSize;
    QTest::newRow("unlisted") << DocumentList << QStringLiteral("altro.pdf") << NoSize;
    QTest::newRow("empty name") << DocumentList << QString() << NoSize;
    QTest::newRow("name with query") << DocumentList << QStringLiteral("NUOVATAR.PDF?V=2") << NoSize;
    QTest::newRow("blank before the name") << DocumentList << QStringLiteral(" nuovatar.pdf") << NoSize;
    QTest::newRow("line without = skipped")
        << QStringList{QStringLiteral("a.pdf"), QStringLiteral("a.pdf=10")} << QStringLiteral("a.pdf") << qint64(10);
    QTest::newRow("empty line skipped") << QStringList{QString(), QStringLiteral("a.pdf=1")} << QStringLiteral("A.PDF")
                                        << qint64(1);
    QTest::newRow("first key wins")
        << QStringList{QStringLiteral("a.pdf=1"), QStringLiteral("A.PDF=2")} << QStringLiteral("a.pdf") << qint64(1);
    // The key of "a=b.pdf=3" is just "a", so the name "a=b.pdf" matches nothing.
    QTest::newRow("key ends at the first =") << QStringList{QStringLiteral("a=b.pdf=3")} << QStringLiteral("a=b.pdf")
                                             << NoSize;
    // The key of "a==3" is "a" and its value is "=3", which is not all digits, so no size is
    // returned.
    QTest::newRow("value after the first =") << QStringList{QStringLiteral("a==3")} << QStringLiteral("a") << NoSize;
    QTest::newRow("bad first value is not passed over")
        << QStringList{QStringLiteral("a.pdf=12x"), QStringLiteral("a.pdf=5")} << QStringLiteral("a.pdf") << NoSize;
    QTest::newRow("sign") << QStringList{QStringLiteral("a=+5")} << QStringLiteral("a") << NoSize;
    QTest::newRow("negative") << QStringList{QStringLiteral("a=-5")} << QStringLiteral("a") << NoSize;
    QTest::newRow("leading blank") << QStringList{QStringLiteral("a= 5")} << QStringLiteral("a") << NoSize;
    QTest::newRow("trailing blank") << QStringList{QStringLiteral("a=5 ")} << QStringLiteral("a") << NoSize;
    QTest::newRow("empty value") << QStringList{QStringLiteral("a=")} << QStringLiteral("a") << NoSize;
    QTest::newRow("hexadecimal") << QStringList{QStringLiteral("a=0x10")} << QStringLiteral("a") << NoSize;
    // Twenty digits exceed the largest qint64, which has nineteen; the value is refused rather
    // than wrapped.
    QTest::newRow("beyond 64 bits") << QStringList{QStringLiteral("a=99999999999999999999")} << QStringLiteral("a")
                                    << NoSize;
    QTest::newRow("zero") << QStringList{QStringLiteral("a=0")} << QStringLiteral("a") << qint64(0);
    QTest::newRow("leading zeros") << QStringList{QStringLiteral("a=007")} << QStringLiteral("a") << qint64(7);
    // Case folding leaves the accented letter alone, so "CITTÀ.PDF" does not match "città.pdf";
    // oddNames shows that the unaccented capitals do fold.
    QTest::newRow("accent compared exactly") << QStringList{QStringLiteral("citt\u00e0.pdf=1")}
                                             << QStringLiteral("CITT\u00c0.PDF") << NoSize;
}

void TestLocalDocuments::listedSize()
{
    QFETCH(QStringList, list);
    QFETCH(QString, name);
    QFETCH(qint64, size);
    // value_or maps an empty result to NoSize, so a single column covers both found and absent.
    const std::optional<qint64> found = Documents::listedSize(list, name);
    QCOMPARE(found.value_or(NoSize), size);
}

// Each row names an entry created in Documenti with its kind and size, then the name to look up.
// The last cell is the path, relative to Documenti, of the file that passes, or empty when the
// lookup must fail. The listed size of nuovatar.pdf is 584061, and only that exact size passes.
void TestLocalDocuments::validDocument_data()
{
    QTest::addColumn<QString>("entryName");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<qint64>("entrySize");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("checked"); // the file that passes, inside the folder

    const QString pdf = QStringLiteral("nuovatar.pdf");
    const QString pdfUpper = QStringLiteral("NUOVATAR.PDF");
    QTest::newRow("exact size") << pdf << Entry::File << qint64(584061) << pdfUpper << pdf;
    QTest::newRow("one byte short") << pdf << Entry::File << qint64(584060) << pdfUpper << QString();
    QTest::newRow("one byte long") << pdf << Entry::File << qint64(584062) << pdfUpper << QString();
    QTest::newRow("empty file") << pdf << Entry::File << qint64(0) << pdfUpper << QString();
    QTest::newRow("absent") << pdf << Entry::None << qint64(0) << pdfUpper << QString();
    QTest::newRow("unlisted file") << QStringLiteral("altro.pdf") << Entry::File << qint64(100)
                                   << QStringLiteral("ALTRO.PDF") << QString();
    QTest::newRow("read-only file still opens") << pdf << Entry::ReadOnlyFile << qint64(584061) << pdfUpper << pdf;
    QTest::newRow("folder of that name") << pdf << Entry::Folder << qint64(0) << pdfUpper << QString();
    // Reading a FIFO would block until a writer appears, so this row fails by hanging if the FIFO
    // is opened instead of refused.
    QTest::newRow("FIFO refused without waiting") << pdf << Entry::Fifo << qint64(0) << pdfUpper << QString();
    QTest::newRow("link to a FIFO refused") << pdf << Entry::LinkToFifo << qint64(0) << pdfUpper << QString();
    QTest::newRow("link to a device refused") << pdf << Entry::LinkToDevice << qint64(0) << pdfUpper << QString();
    QTest::newRow("dangling link") << pdf << Entry::DanglingLink << qint64(0) << pdfUpper << QString();
    // The expected path is the link's target, ".target", not the link: the result names the file
    // that was checked.
    QTest::newRow("link to a file of the size") << pdf << Entry::LinkToFile << qint64(584061) << pdfUpper << QStringLiteral(".target");
    QTest::newRow("link to a file in a subfolder") << pdf << Entry::LinkIntoSubfolder << qint64(584061) << pdfUpper
                                                   << QStringLiteral("sub/real.pdf");
    QTest::newRow("link leaving the folder and coming back")
        << pdf << Entry::LinkOutAndBackIn << qint64(584061) << pdfUpper << QStringLiteral(".target");
    QTest::newRow("link to a file outside the folder refused")
        << pdf << Entry::LinkOutside << qint64(584061) << pdfUpper << QString();
    QTest::newRow("link to a link to a file outside refused")
        << pdf << Entry::LinkChainOutside << qint64(584061) << pdfUpper << QString();
    QTest::newRow("link to a folder refused") << pdf << Entry::LinkToFolder << qint64(0) << pdfUpper << QString();
    QTest::newRow("loop of links refused") << pdf << Entry::LinkLoop << qint64(0) << pdfUpper << QString();
    // The returned path keeps the spelling found on disk, not the spelling asked for.
    QTest::newRow("entry in capitals, name in lower case")
        << pdfUpper << Entry::File << qint64(584061) << pdf << pdfUpper;
    QTest::newRow("entry in mixed case") << QStringLiteral("NuovaTar.Pdf") << Entry::File << qint64(584061) << pdfUpper
                                         << QStringLiteral("NuovaTar.Pdf");
    QTest::newRow("zip named in capitals") << QStringLiteral("tabA-calcolo_protetta.zip") << Entry::File << qint64(4619)
                                           << QStringLiteral("TABA-CALCOLO_PROTETTA.ZIP") << QStringLiteral("tabA-calcolo_protetta.zip");
    QTest::newRow("zip one byte long") << QStringLiteral("tabA-calcolo_protetta.zip") << Entry::File << qint64(4620)
                                       << QStringLiteral("TABA-CALCOLO_PROTETTA.ZIP") << QString();
    // The file exists with the right size, but "NUOVATAR.PDF?V=2" is not a key in the list, so the
    // lookup fails.
    QTest::newRow("name with a query") << pdf << Entry::File << qint64(584061) << QStringLiteral("NUOVATAR.PDF?V=2")
                                       << QString();
    QTest::newRow("empty name") << pdf << Entry::File << qint64(584061) << QString() << QString();
}

void TestLocalDocuments::validDocument()
{
    QFETCH(QString, entryName);
    QFETCH(Entry, entry);
    QFETCH(qint64, entrySize);
    QFETCH(QString, name);
    QFETCH(QString, checked);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = makeDocumentsFolder(root);
    QVERIFY(!folder.isEmpty());
    // Entry::None builds nothing, leaving Documenti empty.
    makeEntry(folder, entryName, entry, entrySize);
    if (QTest::currentTestFailed())
        return;

    // The file itself, by its canonical path, whatever the case of the name asked for.
    const std::optional<Documents::CheckedDocument> found
        = Documents::findDocument(DocumentList, QFile::encodeName(root.path()), name);
    // The folder goes through realPath because the returned path is resolved; a temporary path
    // that runs through a link would otherwise never compare equal.
    const QByteArray expected
        = checked.isEmpty() ? QByteArray() : realPath(QFile::encodeName(folder)) + '/' + QFile::encodeName(checked);
    QCOMPARE(pathOf(found), expected);
    // The reported size must be the file's own size, which in every passing row equals the listed
    // size.
    if (found)
        QCOMPARE(found->size, entrySize);
}

void TestLocalDocuments::unreadableFileIsRefused()
{
    // Permissions do not bind the superuser, and CI runs as root: there the check runs
    // in a child process that has given up root's privileges for those of "nobody".
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = makeDocumentsFolder(root);
    QVERIFY(!folder.isEmpty());
    makeEntry(folder, QStringLiteral("nuovatar.pdf"), Entry::UnreadableFile, 584061);
    // A readable neighbour with its exact listed size, 4619, shows that the lookup works here, so
    // the refusal can only come from the permissions.
    makeEntry(folder, QStringLiteral("tabA-calcolo_protetta.zip"), Entry::File, 4619);
    // Anyone may pass through the fixture, so only the file's own permissions refuse it.
    QVERIFY(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                   | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup
                                                   | QFile::ExeGroup));
    if (QTest::currentTestFailed())
        return;

    const QByteArray program = QFile::encodeName(root.path());
    // Packs both outcomes into the bits of one small integer so they can pass through a child's
    // exit status. Bit 1 means the unreadable file was accepted and bit 2 the readable one; the
    // expected result is 2.
    const auto verdict = [&program] {
        const bool unreadable = Documents::findDocument(DocumentList, program, u"NUOVATAR.PDF").has_value();
        const bool readable = Documents::findDocument(DocumentList, program, u"TABA-CALCOLO_PROTETTA.ZIP").has_value();
        return (unreadable ? 1 : 0) | (readable ? 2 : 0);
    };
    // Lies outside the range 0 to 3 that verdict can return, so it cannot be mistaken for a
    // result.
    constexpr int NoPrivilegesDropped = 100;
    int result = 0;
    if (::geteuid() != 0) {
        result = verdict();
    } else {
        const passwd *const nobody = ::getpwnam("nobody");
        // Fixed fallback ids, used when the password database has no "nobody" entry.
        const uid_t uid = nobody ? nobody->pw_uid : 65534;
        const gid_t gid = nobody ? nobody->pw_gid : 65534;
        // Forked so the test process itself keeps root; once setresuid drops root, the privileges
        // cannot be regained.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        // In the child, the groups are cleared and the gid set while still root, since changing
        // them needs root. The final geteuid check confirms the drop held. _exit skips the exit
        // handlers and teardown inherited from the parent.
        if (child == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0
                || ::geteuid() == 0)
                ::_exit(NoPrivilegesDropped);
            ::_exit(verdict());
        }
        int status = 0;
        // Reaping the child also yields its status; WIFEXITED fails if the child died from a
        // signal rather than calling _exit.
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        result = WEXITSTATUS(status);
        QVERIFY2(result != NoPrivilegesDropped, "the child could not give up root's privileges");
    }
    QCOMPARE(result, 2); // the unreadable file refused, the readable one beside it accepted
}

void TestLocalDocuments::spellings_data()
{
    // What lies in the program's folder ("a/b=5" a file of five bytes, "a/" a folder),
    // the name asked for, and the file that passes.
    QTest::addColumn<QStringList>("layout");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("checked");

    // The rows fix the search order. The folder spelt exactly "Documenti" comes first, then other
    // spellings that differ only in case, in byte order, skipping files and folders without a
    // passing document. Inside the folder the exact spelling of the name wins if it passes;
    // otherwise the other spellings are tried in byte order, and one that fails on size does not
    // block the rest.
    const QString upper = QStringLiteral("NUOVATAR.PDF");
    const QString lower = QStringLiteral("nuovatar.pdf");
    QTest::newRow("folder spelt Documenti") << QStringList{"Documenti/nuovatar.pdf=584061"} << upper
                                            << "Documenti/nuovatar.pdf";
    QTest::newRow("folder in capitals") << QStringList{"DOCUMENTI/nuovatar.pdf=584061"} << upper
                                        << "DOCUMENTI/nuovatar.pdf";
    QTest::newRow("folder in lower case") << QStringList{"documenti/nuovatar.pdf=584061"} << upper
                                          << "documenti/nuovatar.pdf";
    // "Documents" is a different word, not a case variant, so no folder is found.
    QTest::newRow("folder of another name") << QStringList{"Documents/nuovatar.pdf=584061"} << upper << "";
    // The plain file named DOCUMENTI is passed over and the folder spelt in lower case is used.
    QTest::newRow("a file spelt like the folder, then the folder")
        << QStringList{"DOCUMENTI=584061", "documenti/nuovatar.pdf=584061"} << upper << "documenti/nuovatar.pdf";
    QTest::newRow("exact folder spelling without the file, another with it")
        << QStringList{"Documenti/", "DOCUMENTI/nuovatar.pdf=584061"} << upper << "DOCUMENTI/nuovatar.pdf";
    QTest::newRow("exact folder spelling first")
        << QStringList{"DOCUMENTI/nuovatar.pdf=584061", "Documenti/nuovatar.pdf=584061"} << upper
        << "Documenti/nuovatar.pdf";
    // "D" (0x44) sorts before "d" (0x64), so DOCUMENTI is tried before documenti.
    QTest::newRow("other folder spellings in byte order")
        << QStringList{"documenti/nuovatar.pdf=584061", "DOCUMENTI/nuovatar.pdf=584061"} << upper
        << "DOCUMENTI/nuovatar.pdf";
    QTest::newRow("decoy in capitals asked in capitals")
        << QStringList{"Documenti/NUOVATAR.PDF=10", "Documenti/nuovatar.pdf=584061"} << upper
        << "Documenti/nuovatar.pdf";
    QTest::newRow("decoy in capitals asked in lower case")
        << QStringList{"Documenti/NUOVATAR.PDF=10", "Documenti/nuovatar.pdf=584061"} << lower
        << "Documenti/nuovatar.pdf";
    QTest::newRow("decoy in lower case asked in capitals")
        << QStringList{"Documenti/nuovatar.pdf=10", "Documenti/NUOVATAR.PDF=584061"} << upper
        << "Documenti/NUOVATAR.PDF";
    // A folder named nuovatar.pdf is skipped as not a file, and the case variant NuovaTar.PDF is
    // taken.
    QTest::newRow("decoy folder of the name") << QStringList{"Documenti/nuovatar.pdf/", "Documenti/NuovaTar.PDF=584061"}
                                              << lower << "Documenti/NuovaTar.PDF";
    QTest::newRow("both pass: the exact spelling, capitals")
        << QStringList{"Documenti/NUOVATAR.PDF=584061", "Documenti/nuovatar.pdf=584061"} << upper
        << "Documenti/NUOVATAR.PDF";
    QTest::newRow("both pass: the exact spelling, lower case")
        << QStringList{"Documenti/NUOVATAR.PDF=584061", "Documenti/nuovatar.pdf=584061"} << lower
        << "Documenti/nuovatar.pdf";
    // "Nuovatar.pdf" matches neither entry exactly, so byte order decides: "NUOVATAR.PDF" sorts
    // before "nuovatar.pdf".
    QTest::newRow("both pass, neither spelt as asked: byte order")
        << QStringList{"Documenti/nuovatar.pdf=584061", "Documenti/NUOVATAR.PDF=584061"}
        << QStringLiteral("Nuovatar.pdf") << "Documenti/NUOVATAR.PDF";
    QTest::newRow("every spelling fails") << QStringList{"Documenti/NUOVATAR.PDF=10", "Documenti/nuovatar.pdf=11"}
                                          << upper << "";
    // spellings() lists "../nuovatar.pdf" with the right size, and a matching file lies in the
    // root, so only the refusal of a name that climbs out rejects it.
    QTest::newRow("a name that climbs out") << QStringList{"Documenti/", "nuovatar.pdf=584061"}
                                            << QStringLiteral("../nuovatar.pdf") << "";
}

void TestLocalDocuments::spellings()
{
    QFETCH(QStringList, layout);
    QFETCH(QString, name);
    QFETCH(QString, checked);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    makeLayout(root.path(), layout);
    if (QTest::currentTestFailed())
        return;
    // Adds the climbing name from the last row; the other rows never ask for it.
    const QStringList list = DocumentList + QStringList{QStringLiteral("../nuovatar.pdf=584061")};
    const QByteArray program = QFile::encodeName(root.path());
    // The expected path is relative to the resolved root, since "checked" includes the folder's
    // spelling.
    const QByteArray expected = checked.isEmpty() ? QByteArray() : realPath(program) + '/' + QFile::encodeName(checked);
    QCOMPARE(pathOf(Documents::findDocument(list, program, name)), expected);
}

void TestLocalDocuments::sizeAloneDecidesForHugeFiles_data()
{
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<bool>("valid");

    // 5368709120 is 0x140000000. Its low 32 bits are 1073741824, and the last row uses one more,
    // 1073741825.
    constexpr qint64 listed = Q_INT64_C(5368709120); // 5 GiB, beyond 32 bits
    QTest::newRow("exactly the listed size") << listed << true;
    QTest::newRow("one byte short") << listed - 1 << false;
    QTest::newRow("one byte long") << listed + 1 << false;
    QTest::newRow("the listed size cut to 32 bits") << qint64(listed & 0xFFFFFFFF) + 1 << false;
}

void TestLocalDocuments::sizeAloneDecidesForHugeFiles()
{
    // A sparse file: its size is known at once, and a check that read it would take
    // far longer than the test's time limit.
    QFETCH(qint64, fileSize);
    QFETCH(bool, valid);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = makeDocumentsFolder(root);
    QVERIFY(!folder.isEmpty());
    // makeFile leaves the file sparse, so even the 5 GiB rows take no disk space or time.
    makeFile(QDir(folder).filePath(QStringLiteral("grande.pdf")), fileSize);
    if (QTest::currentTestFailed())
        return;
    // A list whose only line gives the same 5 GiB size as "listed".
    const QStringList list{QStringLiteral("grande.pdf=5368709120")};
    QCOMPARE(Documents::findDocument(list, QFile::encodeName(root.path()), u"GRANDE.PDF").has_value(), valid);
}

void TestLocalDocuments::oddNames_data()
{
    // The entry's name as raw file-system bytes, the list line, the name asked for.
    QTest::addColumn<QByteArray>("entryName");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");

    // A 254-character name fits the 255-byte name limit common on Linux file systems; the
    // 304-character name exceeds it, so no such file can exist.
    const QString longName = QString(250, u'a') + QStringLiteral(".pdf");
    const QString tooLongName = QString(300, u'a') + QStringLiteral(".pdf");

    // On disk the accent is UTF-8. The name asked keeps à in lower case while the ASCII letters
    // are capitals, and it still matches.
    QTest::newRow("UTF-8 accent, capitals asked")
        << QByteArray("citt\xc3\xa0.pdf") << QStringLiteral("citt\u00e0.pdf=10") << QStringLiteral("CITT\u00e0.PDF")
        << true;
    QTest::newRow("accent is not folded") << QByteArray("citt\xc3\xa0.pdf") << QStringLiteral("CITT\u00c0.PDF=10")
                                          << QStringLiteral("CITT\u00c0.PDF") << false;
    // A name that is not UTF-8 shows up as a replacement character, which leads to no file.
    QTest::newRow("code page byte in the file name, listed in Unicode")
        << QByteArray("caf\xe9.pdf") << QStringLiteral("caf\u00e9.pdf=10") << QStringLiteral("CAF\u00e9.PDF") << false;
    QTest::newRow("code page byte in the file name, listed as a replacement character")
        << QByteArray("caf\xe9.pdf") << QStringLiteral("caf\ufffd.pdf=10") << QStringLiteral("CAF\ufffd.PDF") << false;
    QTest::newRow("lone continuation byte") << QByteArray("\x80\x80.pdf") << QStringLiteral("\ufffd\ufffd.pdf=10")
                                            << QStringLiteral("\ufffd\ufffd.PDF") << false;
    // A tab is kept as part of the name and matched like any other character.
    QTest::newRow("control character in the name")
        << QByteArray("a\tb.pdf") << QStringLiteral("a\tb.pdf=10") << QStringLiteral("A\tB.PDF") << true;
    QTest::newRow("leading blank, listed so") << QByteArray(" a.pdf") << QStringLiteral(" a.pdf=10")
                                              << QStringLiteral(" A.PDF") << true;
    QTest::newRow("leading blank, not asked") << QByteArray(" a.pdf") << QStringLiteral(" a.pdf=10")
                                              << QStringLiteral("A.PDF") << false;
    // Blanks are not trimmed on either side: "a.pdf " on disk is found only when it is both listed
    // and asked with the blank.
    QTest::newRow("trailing blank on disk only") << QByteArray("a.pdf ") << QStringLiteral("a.pdf=10")
                                                 << QStringLiteral("A.PDF") << false;
    QTest::newRow("trailing blank, listed so") << QByteArray("a.pdf ") << QStringLiteral("a.pdf =10")
                                               << QStringLiteral("A.PDF ") << true;
    QTest::newRow("dots in the name") << QByteArray("..a.pdf") << QStringLiteral("..a.pdf=10")
                                      << QStringLiteral("..A.PDF") << true;
    // "." and ".." name the folder and its parent, both folders, so they never pass.
    QTest::newRow("parent folder listed") << QByteArray("x.pdf") << QStringLiteral("..=10") << QStringLiteral("..")
                                          << false;
    QTest::newRow("folder itself listed") << QByteArray("x.pdf") << QStringLiteral(".=10") << QStringLiteral(".")
                                          << false;
    // sub/x.pdf really exists with the listed size, so only the rule that a name may not reach
    // into a subfolder refuses it.
    QTest::newRow("name with a slash reaches no subfolder")
        << QByteArray("sub") << QStringLiteral("sub/x.pdf=10") << QStringLiteral("sub/x.pdf") << false;
    QTest::newRow("name climbing out") << QByteArray("x.pdf") << QStringLiteral("../outside.pdf=10")
                                       << QStringLiteral("../outside.pdf") << false;
    // A zero character cannot be part of a path, so the lookup fails.
    QTest::newRow("zero character") << QByteArray("x.pdf") << QStringLiteral("x.pdf\u0000=10")
                                    << QStringLiteral("x.pdf\u0000") << false;
    QTest::newRow("long name") << longName.toLatin1() << longName + QStringLiteral("=10") << longName.toUpper()
                               << true;
    // The entry is just x.pdf; the long name is listed and asked, but no file can carry it.
    QTest::newRow("name too long for the file system")
        << QByteArray("x.pdf") << tooLongName + QStringLiteral("=10") << tooLongName << false;
}

void TestLocalDocuments::oddNames()
{
    QFETCH(QByteArray, entryName);
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(bool, valid);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = makeDocumentsFolder(root);
    QVERIFY(!folder.isEmpty());
    // A 10-byte outside.pdf in the root gives the "name climbing out" row a real file of the
    // listed size to reach.
    makeFile(QDir(root.path()).filePath(QStringLiteral("outside.pdf")), 10);
    const QByteArray entry = QFile::encodeName(folder) + '/' + entryName;
    // Qt could not name a file that is not UTF-8 to remove it with the folder.
    const auto removeEntry = qScopeGuard([&entry] { ::unlink(entry.constData()); });
    // Only the subfolder row needs a folder; every other row creates one 10-byte file by its raw
    // bytes.
    if (entryName == "sub") {
        QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
        makeFile(QDir(folder).filePath(QStringLiteral("sub/x.pdf")), 10);
    } else {
        // Raw bytes, so that names which are not UTF-8 reach the file system as they are.
        const int fd = ::open(entry.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY2(fd >= 0, entry.constData());
        // Ten bytes match the "=10" of every row's list line.
        QCOMPARE(::ftruncate(fd, 10), 0);
        ::close(fd);
    }
    if (QTest::currentTestFailed())
        return;

    // The list holds the single line of the row.
    const QByteArray path = pathOf(Documents::findDocument({line}, QFile::encodeName(root.path()), name));
    QCOMPARE(!path.isEmpty(), valid);
    // Compared with the raw entry bytes, so the returned path keeps the bytes exactly as they are
    // on disk.
    if (valid)
        QCOMPARE(path, realPath(QFile::encodeName(folder)) + '/' + entryName);
}

// resolvesWithin(folder, path) is true when the path, with every link followed, names an existing
// entry strictly inside the folder; folders count, while anything that does not resolve is
// refused.
void TestLocalDocuments::resolvesWithin_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<bool>("within");

    QTest::newRow("file") << Entry::File << true;
    QTest::newRow("folder") << Entry::Folder << true;
    QTest::newRow("link to a file beside it") << Entry::LinkToFile << true;
    QTest::newRow("link into a subfolder") << Entry::LinkIntoSubfolder << true;
    QTest::newRow("link out and back in") << Entry::LinkOutAndBackIn << true;
    QTest::newRow("link outside") << Entry::LinkOutside << false;
    QTest::newRow("chain of links ending outside") << Entry::LinkChainOutside << false;
    // /dev/zero resolves, but outside the folder.
    QTest::newRow("link to a device") << Entry::LinkToDevice << false;
    QTest::newRow("dangling link") << Entry::DanglingLink << false;
    QTest::newRow("loop of links") << Entry::LinkLoop << false;
    QTest::newRow("nothing there") << Entry::None << false;
}

void TestLocalDocuments::resolvesWithin()
{
    QFETCH(Entry, entry);
    QFETCH(bool, within);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = makeDocumentsFolder(root);
    QVERIFY(!folder.isEmpty());
    makeEntry(folder, QStringLiteral("x.pdf"), entry, 10);
    if (QTest::currentTestFailed())
        return;
    const QByteArray folderBytes = QFile::encodeName(folder);
    // The folder is first given by its own path.
    QCOMPARE(Documents::resolvesWithin(folderBytes, folderBytes + "/x.pdf"), within);

    // The same when the folder is itself reached through a link from elsewhere.
    const QString linkedFolder = QDir(root.path()).filePath(QStringLiteral("Collegamento"));
    // "Collegamento" is a relative link in the root to Documenti; with both arguments given
    // through it, the folder side must resolve as well.
    makeLink("Documenti", linkedFolder);
    const QByteArray linked = QFile::encodeName(linkedFolder);
    QCOMPARE(Documents::resolvesWithin(linked, linked + "/x.pdf"), within);
    // The folder is not inside itself, nor is its parent.
    QVERIFY(!Documents::resolvesWithin(folderBytes, folderBytes));
    // "/.." resolves to the temporary root, above the folder.
    QVERIFY(!Documents::resolvesWithin(folderBytes, folderBytes + "/.."));
    // A neighbour whose name merely begins with the folder's is not inside it.
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("Documenti2")));
    makeFile(QDir(root.path()).filePath(QStringLiteral("Documenti2/x.pdf")), 10);
    // The bytes of ".../Documenti2/x.pdf" begin with those of ".../Documenti", so a plain prefix
    // test would accept it; the comparison must stop at whole path components.
    QVERIFY(!Documents::resolvesWithin(folderBytes, QFile::encodeName(root.path()) + "/Documenti2/x.pdf"));
}

void TestLocalDocuments::crowdedFolder()
{
    // Twenty thousand entries, none spelt as asked: every lookup lists the whole folder.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = makeDocumentsFolder(root);
    QVERIFY(!folder.isEmpty());
    const QByteArray base = QFile::encodeName(folder) + '/';
    // Names run doc00000.pdf to doc19999.pdf, zero-padded to five digits, and the files stay
    // empty.
    for (int i = 0; i < 20000; ++i) {
        const QByteArray name = base + "doc" + QByteArray::number(i).rightJustified(5, '0') + ".pdf";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    // NuovaTar.Pdf has the listed size, 584061; Tab_Completa.pdf has 1 byte against 984469, so it
    // is refused; NUOVATAR_TESTO.PDF has no entry at all.
    makeFile(QDir(folder).filePath(QStringLiteral("NuovaTar.Pdf")), 584061);
    makeFile(QDir(folder).filePath(QStringLiteral("Tab_Completa.pdf")), 1);
    if (QTest::currentTestFailed())
        return;

    // The elapsed time is only logged; no limit is asserted.
    QElapsedTimer timer;
    timer.start();
    const QByteArray program = QFile::encodeName(root.path());
    QCOMPARE(pathOf(Documents::findDocument(DocumentList, program, u"NUOVATAR.PDF")),
             realPath(QFile::encodeName(folder)) + "/NuovaTar.Pdf");
    QVERIFY(!Documents::findDocument(DocumentList, program, u"TAB_COMPLETA.PDF"));
    QVERIFY(!Documents::findDocument(DocumentList, program, u"NUOVATAR_TESTO.PDF"));
    // entrySpellings returns the names of the entries that match regardless of case, as raw bytes;
    // here exactly one.
    QCOMPARE(Documents::entrySpellings(QFile::encodeName(folder), "DOC19999.PDF"), QByteArrayList{"doc19999.pdf"});
    // 20002 is the 20000 numbered files plus the two named ones.
    qInfo("four lookups among %d entries: %lld ms", 20002, timer.elapsed());
}

void TestLocalDocuments::programFolderIsWhereTheProgramFileLies()
{
    // The real folder of the running file, even when it was started through a link.
    const QByteArray program = realPath("/proc/self/exe");
    QVERIFY(!program.isEmpty());
    // Everything up to the last "/" is the folder; the file name is dropped.
    const QByteArray folder = program.left(program.lastIndexOf('/'));
    QCOMPARE(Documents::programFolder(), folder);
    // The program folder is process-wide state; an override replaces the computed folder.
    Documents::setProgramFolder("/tmp/altrove");
    QCOMPARE(Documents::programFolder(), QByteArray("/tmp/altrove"));
    // An empty value restores the computed folder; without this reset, later tests would see the
    // override.
    Documents::setProgramFolder({});
    QCOMPARE(Documents::programFolder(), folder);
}

void TestLocalDocuments::programFolderThatIsNotUtf8()
{
    // A Latin-1 accent in the program's folder, as on an old CD image: no byte is lost
    // on the way from the folder to the URL the desktop gets.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QByteArray program = QFile::encodeName(root.path()) + "/caf\xe9";
    // The guard removes the tree by its raw bytes on every exit, including failed checks.
    const auto removeProgram = qScopeGuard([&program] { removeTree(program); });
    QCOMPARE(::mkdir(program.constData(), 0755), 0);
    QCOMPARE(::mkdir((program + "/DOCUMENTI").constData(), 0755), 0);
    const int fd = ::open((program + "/DOCUMENTI/nuovatar.pdf").constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::ftruncate(fd, 584061), 0);
    ::close(fd);
    // Qt's own file names go through UTF-8 and would lose the byte.
    QVERIFY(QFile::encodeName(QFile::decodeName(program)) != program);

    const std::optional<Documents::CheckedDocument> found = Documents::findDocument(DocumentList, program, u"NUOVATAR.PDF");
    QCOMPARE(pathOf(found), realPath(program) + "/DOCUMENTI/nuovatar.pdf");
    QVERIFY(found->path.contains("/caf\xe9/"));
    // Right after the check nothing has changed, so the checked document is still unchanged.
    QVERIFY(Documents::isUnchanged(*found));
    const QUrl url = Documents::fileUrl(found->path);
    QVERIFY(url.isLocalFile());
    // Percent-decoding the fully encoded path yields the original bytes, so the byte outside UTF-8
    // survives into the URL.
    QCOMPARE(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()), found->path);
}

void TestLocalDocuments::fileUrl_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("url");

    // Each row pairs raw path bytes with the encoded URL: "/" is kept and other bytes that need
    // escaping become "%" with two uppercase hex digits.
    QTest::newRow("plain") << QByteArray("/tmp/a.pdf") << QByteArray("file:///tmp/a.pdf");
    QTest::newRow("Latin-1 byte") << QByteArray("/tmp/caf\xe9/a.pdf") << QByteArray("file:///tmp/caf%E9/a.pdf");
    QTest::newRow("UTF-8 accent") << QByteArray("/tmp/citt\xc3\xa0.pdf") << QByteArray("file:///tmp/citt%C3%A0.pdf");
    // Space, "%", "#", "?" and ";" become %20, %25, %23, %3F and %3B, so none is read as URL
    // syntax.
    QTest::newRow("signs a URL would read") << QByteArray("/tmp/a b%#?;.pdf")
                                            << QByteArray("file:///tmp/a%20b%25%23%3F%3B.pdf");
    QTest::newRow("control character") << QByteArray("/tmp/a\tb") << QByteArray("file:///tmp/a%09b");
}

void TestLocalDocuments::fileUrl()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, url);
    const QUrl made = Documents::fileUrl(path);
    QVERIFY(made.isValid());
    QVERIFY(made.isLocalFile());
    QCOMPARE(made.toEncoded(), url);
    // The round trip must give back the exact input bytes.
    QCOMPARE(QByteArray::fromPercentEncoding(made.path(QUrl::FullyEncoded).toLatin1()), path);
}

// Alterations applied to the fixture after findDocument has checked a document and before
// isUnchanged is asked about it.
enum class Change {
    Nothing,
    EntryLinkedElsewhere,
    FileReplaced,
    FileRemoved,
    FileGrown,
    FileBecomesFifo,
    FolderBecomesLink,
};

void TestLocalDocuments::changeBetweenCheckAndHandOver_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("handedOver");

    QTest::newRow("nothing changed") << Change::Nothing << true;
    // What is handed over is the file that was checked, not the entry's new target.
    QTest::newRow("entry linked to a file outside") << Change::EntryLinkedElsewhere << true;
    QTest::newRow("file replaced by another of its size") << Change::FileReplaced << false;
    QTest::newRow("file removed") << Change::FileRemoved << false;
    QTest::newRow("file grown") << Change::FileGrown << false;
    QTest::newRow("file replaced by a FIFO") << Change::FileBecomesFifo << false;
    // Even a link that leads to the very same file is not followed.
    QTest::newRow("folder on the path replaced by a link") << Change::FolderBecomesLink << false;
}

void TestLocalDocuments::changeBetweenCheckAndHandOver()
{
    QFETCH(Change, change);
    QFETCH(bool, handedOver);

    // "nuovatar.pdf" is a link to sub/real.pdf; outside.pdf lies beside the folder.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = makeDocumentsFolder(root);
    QVERIFY(!folder.isEmpty());
    makeEntry(folder, QStringLiteral("nuovatar.pdf"), Entry::LinkIntoSubfolder, 584061);
    makeFile(QDir(root.path()).filePath(QStringLiteral("outside.pdf")), 584061);
    if (QTest::currentTestFailed())
        return;
    // The entry is a link, so the checked path is the resolved sub/real.pdf.
    const std::optional<Documents::CheckedDocument> checked
        = Documents::findDocument(DocumentList, QFile::encodeName(root.path()), u"NUOVATAR.PDF");
    const QByteArray real = realPath(QFile::encodeName(folder)) + "/sub/real.pdf";
    QCOMPARE(pathOf(checked), real);

    const QByteArray entry = QFile::encodeName(folder) + "/nuovatar.pdf";
    const QByteArray sub = QFile::encodeName(folder) + "/sub";
    switch (change) {
    case Change::Nothing:
        break;
    // Only the link is re-pointed; sub/real.pdf stays as it was, so the checked file is still
    // unchanged.
    case Change::EntryLinkedElsewhere:
        QCOMPARE(::unlink(entry.constData()), 0);
        makeLink("../outside.pdf", QFile::decodeName(entry));
        break;
    // rename replaces real.pdf with a different file of the same size at the same path; the
    // expected false shows that isUnchanged compares more than path and size.
    case Change::FileReplaced:
        makeFile(QFile::decodeName(sub + "/new.pdf"), 584061);
        QCOMPARE(::rename((sub + "/new.pdf").constData(), real.constData()), 0);
        break;
    case Change::FileRemoved:
        QCOMPARE(::unlink(real.constData()), 0);
        break;
    case Change::FileGrown:
        // Grows the file by one byte, from 584061 to 584062.
        QCOMPARE(::truncate(real.constData(), 584062), 0);
        break;
    case Change::FileBecomesFifo:
        QCOMPARE(::unlink(real.constData()), 0);
        QCOMPARE(::mkfifo(real.constData(), 0600), 0);
        break;
    case Change::FolderBecomesLink:
        // sub moves to sub2 and a link named sub takes its place, so the old path still reaches
        // the same file, but now through a link.
        QCOMPARE(::rename(sub.constData(), (sub + "2").constData()), 0);
        makeLink("sub2", QFile::decodeName(sub));
        break;
    }
    if (QTest::currentTestFailed())
        return;
    // The expectation of each row: handed over only when nothing changed or only the entry's link
    // was re-pointed.
    QCOMPARE(Documents::isUnchanged(*checked), handedOver);
}

// QTEST_GUILESS_MAIN builds a main with a QCoreApplication; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestLocalDocuments)
#include "tst_localdocuments.moc"
