#include "SyntheticRegister.h"

#include "platform/StringGrid.h"
#include "register/Albo.h"
#include "shell/Velmora.h"

#include <QFile>
#include <QTest>

#include <memory>

namespace {

// Resident memory of this process in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * 4096;
}

} // namespace

// Loading and searching a national-size register in the real register pane.
class BenchRegister : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void memoryBeyondAnEmptyWindow(); // first, before the timings leave memory behind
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
    QBENCHMARK {
        FormAlbo->ListaAlbo = RegisterLines::fromText(text);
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
    FormAlbo->ListaAlbo = RegisterLines::fromText(syntheticRegister(members));
    FormAlbo->CaricaGriglia(0, {});
    QBENCHMARK {
        FormAlbo->CaricaGriglia(2, "ssi"); // ROSSI: about one name in sixteen
    }
    QVERIFY(FormAlbo->GrigliaDati->rowCount() > 2);
}

void BenchRegister::memoryBeyondAnEmptyWindow()
{
    const int members = 150000;
    QByteArray text = syntheticRegister(members);
    FormAlbo->ListaAlbo = {};
    FormAlbo->CaricaGriglia(0, {});
    const qint64 before = residentBytes();
    FormAlbo->ListaAlbo = RegisterLines::fromText(text);
    FormAlbo->CaricaGriglia(0, {});
    const qint64 after = residentBytes();
    const double ratio = double(after - before) / double(text.size());
    qInfo("register %lld bytes, memory beyond the empty window %lld bytes: %.2f times the register",
          qlonglong(text.size()), qlonglong(after - before), ratio);
    QVERIFY2(ratio < 3.0, "the loaded register takes three times its size or more");
}

QTEST_MAIN(BenchRegister)
#include "bench_register.moc"
