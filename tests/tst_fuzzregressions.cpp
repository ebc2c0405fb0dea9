#include "tests/fuzz/FuzzEntries.h"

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

QTEST_MAIN(TestFuzzRegressions)
#include "tst_fuzzregressions.moc"
