#include "ResidentMemory.h"
#include "SyntheticRegister.h"

#include "controls/StringGrid.h"
#include "register/Albo.h"
#include "shell/Velmora.h"

#include <QElapsedTimer>
#include <QTest>


#include <algorithm>
#include <memory>
#include <vector>

// Loading and searching a national-size register in the real register pane.
class BenchRegister : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void memoryBeyondAnEmptyRegister(); // first, before the timings leave memory behind
    void loadAndFirstFill_data();
    void loadAndFirstFill();
    void filteredRebuild_data();
    void filteredRebuild();

private:
    void sizes();
    std::unique_ptr<Velmora> m_velmora;
};

void BenchRegister::initTestCase()
{
    m_velmora = std::make_unique<Velmora>();
}

void BenchRegister::cleanupTestCase()
{
    m_velmora.reset();
}

// Each benchmark's register lies in its own local bytes, which end with it: the grid
// and the lines must not outlive them.
void BenchRegister::cleanup()
{
    FormAlbo->ListaAlbo = {};
    FormAlbo->CaricaGriglia(0, {});
}

void BenchRegister::sizes()
{
    QTest::addColumn<int>("members");
    QTest::newRow("1000 members") << 1000;
    QTest::newRow("10000 members") << 10000;
    QTest::newRow("150000 members") << 150000;
}

void BenchRegister::loadAndFirstFill_data()
{
    sizes();
}

void BenchRegister::loadAndFirstFill()
{
    QFETCH(int, members);
    const QByteArray text = syntheticRegister(members);
    // The lines point into the bytes, as the program's do into its compiled-in register.
    QBENCHMARK {
        FormAlbo->ListaAlbo = RegisterLines::overLastingText(text);
        FormAlbo->CaricaGriglia(0, {});
    }
    QCOMPARE(FormAlbo->GrigliaDati->rowCount(), members + 1);
}

void BenchRegister::filteredRebuild_data()
{
    sizes();
}

void BenchRegister::filteredRebuild()
{
    QFETCH(int, members);
    const QByteArray text = syntheticRegister(members);
    FormAlbo->ListaAlbo = RegisterLines::overLastingText(text);
    // Each round searches the whole register shown, as a first search does; showing
    // it again between rounds is not timed. The median round is the result.
    std::vector<qint64> rounds;
    QElapsedTimer timer;
    for (int r = 0; r < 21; ++r) {
        FormAlbo->CaricaGriglia(0, {});
        QCOMPARE(FormAlbo->GrigliaDati->rowCount(), members + 1);
        timer.start();
        FormAlbo->CaricaGriglia(2, "ssi"); // ROSSI: about one name in sixteen
        rounds.push_back(timer.nsecsElapsed());
    }
    QVERIFY(FormAlbo->GrigliaDati->rowCount() > 2);
    std::nth_element(rounds.begin(), rounds.begin() + qsizetype(rounds.size() / 2), rounds.end());
    QTest::setBenchmarkResult(qreal(rounds[rounds.size() / 2]) / 1e6, QTest::WalltimeMilliseconds);
}

// What the loaded register and its table take beyond an empty register, the bytes
// themselves not counted: the program's lie in the program, and here in a buffer
// that is resident before the count starts.
void BenchRegister::memoryBeyondAnEmptyRegister()
{
    const int members = 150000;
    const QByteArray text = syntheticRegister(members);
    FormAlbo->ListaAlbo = {};
    FormAlbo->CaricaGriglia(0, {});
    const qint64 before = residentBytes();
    FormAlbo->ListaAlbo = RegisterLines::overLastingText(text);
    FormAlbo->CaricaGriglia(0, {});
    const qint64 after = residentBytes();
    const double ratio = double(after - before) / double(text.size());
    qInfo("register %lld bytes, memory beyond the empty register %lld bytes: %.2f times the register",
          qlonglong(text.size()), qlonglong(after - before), ratio);
    QVERIFY2(ratio < 0.3, "the register's lines and table take 0.3 times its bytes or more");
}

QTEST_MAIN(BenchRegister)
#include "bench_register.moc"
