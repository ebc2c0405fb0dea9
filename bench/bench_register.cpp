#include "Floors.h"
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

namespace {

constexpr int Rounds = 21;

// Reports the median of the rounds, each timed in nanoseconds, as the result.
void reportMedian(std::vector<qint64> rounds)
{
    std::nth_element(rounds.begin(), rounds.begin() + qsizetype(rounds.size() / 2), rounds.end());
    QTest::setBenchmarkResult(qreal(rounds[rounds.size() / 2]) / 1e6, QTest::WalltimeMilliseconds);
}

} // namespace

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
    // Each round loads into the register pane of a fresh start-up, so that the grid
    // is filled for the first time, as at start-up, and not into storage a previous
    // round left; the start-up is not timed. The lines point into the bytes, as the
    // program's do into its compiled-in register. The median round is the result.
    std::vector<qint64> rounds;
    QElapsedTimer timer;
    for (int r = 0; r < Rounds; ++r) {
        m_velmora.reset();
        m_velmora = std::make_unique<Velmora>();
        timer.start();
        FormAlbo->ListaAlbo = RegisterLines::overLastingText(text);
        FormAlbo->CaricaGriglia(0, {});
        rounds.push_back(timer.nsecsElapsed());
        QCOMPARE(FormAlbo->GrigliaDati->rowCount(), members + 1);
    }
    reportMedian(std::move(rounds));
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
    for (int r = 0; r < Rounds; ++r) {
        FormAlbo->CaricaGriglia(0, {});
        QCOMPARE(FormAlbo->GrigliaDati->rowCount(), members + 1);
        timer.start();
        FormAlbo->CaricaGriglia(2, "ssi"); // ROSSI: about one name in sixteen
        rounds.push_back(timer.nsecsElapsed());
    }
    // The members a plain scan of the name field finds, the header row besides.
    const int matches = Floor::scanField(Floor::splitLines(text), 1, "ssi");
    QVERIFY(matches > 0);
    QCOMPARE(FormAlbo->GrigliaDati->rowCount(), matches + 1);
    reportMedian(std::move(rounds));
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
    QTest::setBenchmarkResult(qreal(after - before), QTest::BytesAllocated);
}

QTEST_MAIN(BenchRegister)
#include "bench_register.moc"
