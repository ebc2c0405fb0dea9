#include "documents/LocalDocuments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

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

constexpr qint64 NoSize = -1;

enum class Entry { None, File, ReadOnlyFile, Folder, Fifo, LinkToFile, LinkToFifo, LinkToDevice, DanglingLink };

// Makes the entry name in folder; a file gets size bytes.
void makeEntry(const QString &folder, const QString &name, Entry kind, qint64 size)
{
    const QString path = QDir(folder).filePath(name);
    const QByteArray native = QFile::encodeName(path);
    const QString target = QDir(folder).filePath(QStringLiteral(".target"));
    switch (kind) {
    case Entry::None:
        return;
    case Entry::File:
    case Entry::ReadOnlyFile: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
        file.close();
        if (kind == Entry::ReadOnlyFile)
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        return;
    }
    case Entry::Folder:
        QVERIFY(QDir(folder).mkdir(name));
        return;
    case Entry::Fifo:
        QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        return;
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
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        return;
    case Entry::DanglingLink:
        QVERIFY(QFile::link(QDir(folder).filePath(QStringLiteral("gone.pdf")), path));
        return;
    }
}

} // namespace

class TestLocalDocuments : public QObject
{
    Q_OBJECT

private slots:
    void asciiUpper_data();
    void asciiUpper();
    void isWebLink_data();
    void isWebLink();
    void documentName_data();
    void documentName();
    void listedSize_data();
    void listedSize();
    void validDocument_data();
    void validDocument();
    void nearestCaseVariantIsChosen();
    void documentsFolderDefaultsBesideProgram();
};

void TestLocalDocuments::asciiUpper_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");

    QTest::newRow("letters a to z") << QStringLiteral("http://abc.xyz/") << QStringLiteral("HTTP://ABC.XYZ/");
    QTest::newRow("accented letters stay") << QStringLiteral("citt\u00e0 \u00ff") << QStringLiteral("CITT\u00e0 \u00ff");
    QTest::newRow("sharp s stays one letter") << QStringLiteral("stra\u00dfe") << QStringLiteral("STRA\u00dfE");
    QTest::newRow("digits and signs") << QStringLiteral("a-1_b.PDF?x=#") << QStringLiteral("A-1_B.PDF?X=#");
}

void TestLocalDocuments::asciiUpper()
{
    QFETCH(QString, text);
    QFETCH(QString, upper);
    QCOMPARE(Documents::asciiUpper(text), upper);
}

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
    QTest::newRow("key ends at the first =") << QStringList{QStringLiteral("a=b.pdf=3")} << QStringLiteral("a=b.pdf")
                                             << NoSize;
    QTest::newRow("value after the first =") << QStringList{QStringLiteral("a==3")} << QStringLiteral("a") << NoSize;
    QTest::newRow("bad first value is not passed over")
        << QStringList{QStringLiteral("a.pdf=12x"), QStringLiteral("a.pdf=5")} << QStringLiteral("a.pdf") << NoSize;
    QTest::newRow("sign") << QStringList{QStringLiteral("a=+5")} << QStringLiteral("a") << NoSize;
    QTest::newRow("negative") << QStringList{QStringLiteral("a=-5")} << QStringLiteral("a") << NoSize;
    QTest::newRow("leading blank") << QStringList{QStringLiteral("a= 5")} << QStringLiteral("a") << NoSize;
    QTest::newRow("trailing blank") << QStringList{QStringLiteral("a=5 ")} << QStringLiteral("a") << NoSize;
    QTest::newRow("empty value") << QStringList{QStringLiteral("a=")} << QStringLiteral("a") << NoSize;
    QTest::newRow("hexadecimal") << QStringList{QStringLiteral("a=0x10")} << QStringLiteral("a") << NoSize;
    QTest::newRow("beyond 64 bits") << QStringList{QStringLiteral("a=99999999999999999999")} << QStringLiteral("a")
                                    << NoSize;
    QTest::newRow("zero") << QStringList{QStringLiteral("a=0")} << QStringLiteral("a") << qint64(0);
    QTest::newRow("leading zeros") << QStringList{QStringLiteral("a=007")} << QStringLiteral("a") << qint64(7);
    QTest::newRow("accent compared exactly") << QStringList{QStringLiteral("citt\u00e0.pdf=1")}
                                             << QStringLiteral("CITT\u00c0.PDF") << NoSize;
}

void TestLocalDocuments::listedSize()
{
    QFETCH(QStringList, list);
    QFETCH(QString, name);
    QFETCH(qint64, size);
    const std::optional<qint64> found = Documents::listedSize(list, name);
    QCOMPARE(found.value_or(NoSize), size);
}

void TestLocalDocuments::validDocument_data()
{
    QTest::addColumn<QString>("entryName");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<qint64>("entrySize");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");

    const QString pdf = QStringLiteral("nuovatar.pdf");
    const QString pdfUpper = QStringLiteral("NUOVATAR.PDF");
    QTest::newRow("exact size") << pdf << Entry::File << qint64(584061) << pdfUpper << true;
    QTest::newRow("one byte short") << pdf << Entry::File << qint64(584060) << pdfUpper << false;
    QTest::newRow("one byte long") << pdf << Entry::File << qint64(584062) << pdfUpper << false;
    QTest::newRow("empty file") << pdf << Entry::File << qint64(0) << pdfUpper << false;
    QTest::newRow("absent") << pdf << Entry::None << qint64(0) << pdfUpper << false;
    QTest::newRow("unlisted file") << QStringLiteral("altro.pdf") << Entry::File << qint64(100)
                                   << QStringLiteral("ALTRO.PDF") << false;
    QTest::newRow("read-only file still opens") << pdf << Entry::ReadOnlyFile << qint64(584061) << pdfUpper << true;
    QTest::newRow("folder of that name") << pdf << Entry::Folder << qint64(0) << pdfUpper << false;
    QTest::newRow("FIFO refused without waiting") << pdf << Entry::Fifo << qint64(0) << pdfUpper << false;
    QTest::newRow("link to a FIFO refused") << pdf << Entry::LinkToFifo << qint64(0) << pdfUpper << false;
    QTest::newRow("link to a device refused") << pdf << Entry::LinkToDevice << qint64(0) << pdfUpper << false;
    QTest::newRow("dangling link") << pdf << Entry::DanglingLink << qint64(0) << pdfUpper << false;
    QTest::newRow("link to a file of the size") << pdf << Entry::LinkToFile << qint64(584061) << pdfUpper << true;
    QTest::newRow("entry in capitals, name in lower case")
        << pdfUpper << Entry::File << qint64(584061) << pdf << true;
    QTest::newRow("entry in mixed case") << QStringLiteral("NuovaTar.Pdf") << Entry::File << qint64(584061) << pdfUpper
                                         << true;
    QTest::newRow("zip named in capitals") << QStringLiteral("tabA-calcolo_protetta.zip") << Entry::File << qint64(4619)
                                           << QStringLiteral("TABA-CALCOLO_PROTETTA.ZIP") << true;
    QTest::newRow("zip one byte long") << QStringLiteral("tabA-calcolo_protetta.zip") << Entry::File << qint64(4620)
                                       << QStringLiteral("TABA-CALCOLO_PROTETTA.ZIP") << false;
    QTest::newRow("name with a query") << pdf << Entry::File << qint64(584061) << QStringLiteral("NUOVATAR.PDF?V=2")
                                       << false;
    QTest::newRow("empty name") << pdf << Entry::File << qint64(584061) << QString() << false;
}

void TestLocalDocuments::validDocument()
{
    QFETCH(QString, entryName);
    QFETCH(Entry, entry);
    QFETCH(qint64, entrySize);
    QFETCH(QString, name);
    QFETCH(bool, valid);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    makeEntry(folder.path(), entryName, entry, entrySize);
    if (QTest::currentTestFailed())
        return;

    const QString path = Documents::validDocumentPath(DocumentList, folder.path(), name);
    QCOMPARE(!path.isEmpty(), valid);
    if (valid) // the entry as it lies in the folder, whatever the case of the name asked for
        QCOMPARE(path, QDir(folder.path()).filePath(entryName));
}

void TestLocalDocuments::nearestCaseVariantIsChosen()
{
    // Two entries differing only in case: the one spelt as asked is the one examined.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    makeEntry(folder.path(), QStringLiteral("NUOVATAR.PDF"), Entry::File, 10);
    makeEntry(folder.path(), QStringLiteral("nuovatar.pdf"), Entry::File, 584061);
    QVERIFY(Documents::validDocumentPath(DocumentList, folder.path(), QStringLiteral("NUOVATAR.PDF")).isEmpty());
    QCOMPARE(Documents::validDocumentPath(DocumentList, folder.path(), QStringLiteral("nuovatar.pdf")),
             QDir(folder.path()).filePath(QStringLiteral("nuovatar.pdf")));
    // Neither spelt as asked: the first in name order.
    QCOMPARE(Documents::findEntryIgnoringCase(folder.path(), QStringLiteral("Nuovatar.pdf")),
             QDir(folder.path()).filePath(QStringLiteral("NUOVATAR.PDF")));
    QVERIFY(Documents::findEntryIgnoringCase(folder.path(), QStringLiteral("../nuovatar.pdf")).isEmpty());
}

void TestLocalDocuments::documentsFolderDefaultsBesideProgram()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Documenti"));
    QCOMPARE(Documents::documentsFolder(), beside);
    Documents::setDocumentsFolder(QStringLiteral("/tmp/altrove"));
    QCOMPARE(Documents::documentsFolder(), QStringLiteral("/tmp/altrove"));
    Documents::setDocumentsFolder(QString());
    QCOMPARE(Documents::documentsFolder(), beside);
}

QTEST_GUILESS_MAIN(TestLocalDocuments)
#include "tst_localdocuments.moc"
