#include "tests/fuzz/FuzzEntries.h"

#include "documents/LocalDocuments.h"
#include "tests/FileFixtures.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

namespace {

using Entry = std::function<QString(QByteArrayView)>;

struct Target
{
    const char *folder; // under tests/data/fuzz
    Entry entry;
};

const Target Targets[] = {
    {"register", Fuzz::registerText},
    {"documents", Fuzz::documentRules},
    {"htmlpage", Fuzz::htmlPage},
    {"edition", Fuzz::editionCheck},
};

} // namespace

Q_DECLARE_METATYPE(Entry)

// Every input the fuzz targets found a fault with, and their seeds, run again
// through the same entry code: the inputs that once crashed, hung or broke a rule
// must now pass.
class TestFuzzRegressions : public QObject
{
    Q_OBJECT

private slots:
    void replay_data();
    void replay();
    void fixtureAcceptances_data();
    void fixtureAcceptances();
};

void TestFuzzRegressions::replay_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Entry>("entry");

    int inputs = 0;
    for (const Target &target : Targets) {
        for (const char *kind : {"seeds", "regressions"}) {
            const QDir folder(QStringLiteral(VELMORA_TEST_DATA "/fuzz/%1/%2").arg(target.folder, kind));
            for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
                QTest::addRow("%s/%s/%s", target.folder, kind, qPrintable(name))
                    << folder.filePath(name) << target.entry;
                ++inputs;
            }
        }
    }
    // The seeds at least are always there; without them the data folder was not found.
    QVERIFY2(inputs > 0, VELMORA_TEST_DATA "/fuzz holds no inputs");
}

void TestFuzzRegressions::replay()
{
    QFETCH(QString, file);
    QFETCH(Entry, entry);

    QFile input(file);
    QVERIFY2(input.open(QIODevice::ReadOnly), qPrintable(file));
    const QByteArray bytes = input.readAll();
    const QString broken = entry(bytes);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

// The document entry compares the check with a reference rule on its fixture; both
// refusing everything would pass there, so what the fixture must accept is listed here.
void TestFuzzRegressions::fixtureAcceptances_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("accepted"); // inside the fixture's program folder; empty when refused

    QTest::newRow("listed document beside a decoy in capitals")
        << "nuovatar.pdf=584061" << "NUOVATAR.PDF" << QByteArray("Documenti/nuovatar.pdf");
    QTest::newRow("five gibibytes at exactly its size")
        << "grande.pdf=5368709120" << "GRANDE.PDF" << QByteArray("Documenti/grande.pdf");
    QTest::newRow("five gibibytes and one byte") << "grande.pdf=5368709121" << "GRANDE.PDF" << QByteArray();
    QTest::newRow("file in capitals") << "nuovatar_testo.pdf=95030" << "nuovatar_testo.pdf"
                                      << QByteArray("Documenti/NUOVATAR_TESTO.PDF");
    QTest::newRow("zip in capitals") << "tabA-calcolo_protetta.zip=4619" << "TABA-CALCOLO_PROTETTA.ZIP"
                                     << QByteArray("Documenti/tabA-calcolo_protetta.zip");
    QTest::newRow("link inside the folder, by its target")
        << "dentro.pdf=584061" << "DENTRO.PDF" << QByteArray("Documenti/nuovatar.pdf");
    QTest::newRow("only in the folder's other spelling")
        << "tab_completa.pdf=984469" << "TAB_COMPLETA.PDF" << QByteArray("DOCUMENTI/tab_completa.pdf");
    QTest::newRow("blanks around the name, listed so")
        << " spazio.pdf =10" << " SPAZIO.PDF " << QByteArray("Documenti/ spazio.pdf ");
    QTest::newRow("link out of the folder") << "fuori.pdf=1000" << "FUORI.PDF" << QByteArray();
    QTest::newRow("chain of links out of the folder") << "catena.pdf=1000" << "CATENA.PDF" << QByteArray();
    QTest::newRow("link to a device") << "zero.pdf=0" << "ZERO.PDF" << QByteArray();
    QTest::newRow("FIFO") << "coda.pdf=0" << "CODA.PDF" << QByteArray();
    QTest::newRow("folder") << "cartella.pdf=4096" << "CARTELLA.PDF" << QByteArray();
    QTest::newRow("link to a folder") << "collegata.pdf=4096" << "COLLEGATA.PDF" << QByteArray();
    QTest::newRow("loop of links") << "anello.pdf=0" << "ANELLO.PDF" << QByteArray();
    QTest::newRow("dangling link") << "rotto.pdf=0" << "ROTTO.PDF" << QByteArray();
    QTest::newRow("Latin-1 file name asked in UTF-8") << "caf\u00e9.pdf=10" << "CAF\u00e9.PDF" << QByteArray();
}

void TestFuzzRegressions::fixtureAcceptances()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(QByteArray, accepted);

    QByteArray program;
    const QString error = Fuzz::documentsFixture(&program);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QByteArray real = realPath(program);
    QVERIFY(!real.isEmpty());
    const QByteArray expected = accepted.isEmpty() ? QByteArray() : real + '/' + accepted;
    const std::optional<Documents::CheckedDocument> found = Documents::findDocument({line}, program, name);
    QCOMPARE(found ? found->path : QByteArray(), expected);
    // And the entry itself agrees, as a link in a page would reach it.
    const QString broken = Fuzz::documentRules(("http://x/" + name + u'\n' + line).toUtf8());
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

QTEST_MAIN(TestFuzzRegressions)
#include "tst_fuzzregressions.moc"
