/*
 * A Qt Test benchmark that builds the application once, loads a synthetic register of 150000
 * members into the register grid, and reads it through Qt's accessibility interfaces. It checks
 * the table's reported shape and measures the resident memory that reading the shape and a few
 * cells adds. It then times reading one cell, either the same one or a new row each time. Last, it
 * times moving the current cell and reading the focused child.
 */
#include "ResidentMemory.h"
#include "SyntheticRegister.h"

#include "controls/StringGrid.h"
#include "register/Albo.h"
#include "shell/Velmora.h"

#include <QAccessible>
#include <QTest>

#include <memory>

namespace {

constexpr int NationalSize = 150000;

} // namespace

// A screen reader reading the register table at national size.
class BenchAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void memoryOfShapeAndAFewCells(); // first, before the timings leave cell objects behind
    void readCell_data();
    void readCell();
    void moveAndReadCurrentCell();

private:
    QAccessibleInterface *table() const { return QAccessible::queryAccessibleInterface(FormAlbo->GrigliaDati); }
    std::unique_ptr<Velmora> m_velmora;
};

void BenchAccessibility::initTestCase()
{
    m_velmora = std::make_unique<Velmora>();
    FormAlbo->ListaAlbo = RegisterLines::fromText(syntheticRegister(NationalSize));
    FormAlbo->CaricaGriglia(0, {});
}

void BenchAccessibility::cleanupTestCase()
{
    m_velmora.reset();
}

void BenchAccessibility::memoryOfShapeAndAFewCells()
{
    const qint64 before = residentBytes();
    QAccessibleTableInterface *grid = table()->tableInterface();
    QCOMPARE(grid->rowCount(), NationalSize);
    QCOMPARE(grid->columnCount(), 6);
    // Six column headers plus six cells per row: 6 + 150000 × 6 = 900006 children.
    QCOMPARE(table()->childCount(), 6 + NationalSize * 6);
    for (int col = 0; col < grid->columnCount(); ++col)
        QVERIFY(!grid->columnDescription(col).isEmpty());
    // A step of NationalSize / 10 = 15000 reads rows 0, 15000, … 135000, which is ten cells.
    for (int row = 0; row < NationalSize; row += NationalSize / 10)
        QVERIFY(!grid->cellAt(row, 1)->text(QAccessible::Name).isEmpty());
    const qint64 added = residentBytes() - before;
    qInfo("reading the shape and ten cells of %d members added %lld bytes", NationalSize, qlonglong(added));
    QVERIFY2(added < 20 * 1024 * 1024, "reading the table's shape and a few cells added 20 MiB or more");
    QTest::setBenchmarkResult(qreal(added), QTest::BytesAllocated);
}

void BenchAccessibility::readCell_data()
{
    QTest::addColumn<bool>("fresh");
    QTest::newRow("cell read again") << false;
    QTest::newRow("cell made and read") << true;
}

void BenchAccessibility::readCell()
{
    QFETCH(bool, fresh);
    QAccessibleTableInterface *grid = table()->tableInterface();
    int row = NationalSize / 2;
    QString name;
    QBENCHMARK {
        if (fresh)
            row = (row + 7919) % NationalSize; // a cell not read before, most of the time
        name = grid->cellAt(row, 2)->text(QAccessible::Name);
    }
    QVERIFY(!name.isEmpty());
}

void BenchAccessibility::moveAndReadCurrentCell()
{
    Platform::StringGrid *grid = FormAlbo->GrigliaDati;
    QAccessibleInterface *iface = table();
    int row = 1;
    QString name;
    QBENCHMARK {
        row = row % NationalSize + 1;
        grid->setCurrentCell(1, row);
        name = iface->focusChild()->text(QAccessible::Name);
    }
    QVERIFY(!name.isEmpty());
}

QTEST_MAIN(BenchAccessibility)
#include "bench_accessibility.moc"
