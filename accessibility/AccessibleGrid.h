#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPoint>

namespace Platform {

class StringGrid;

// A string grid as a reader sees it: a table whose rows are the grid's scrollable
// rows and whose column headers are the cells of its last fixed row. The children
// are the header cells, then the body cells row by row. A cell's object is made
// only when a reader asks for it, kept by its grid position, and released when the
// grid's rows are rebuilt, so a register of any size costs nothing up front.
//
// The grid's one blank row, which it keeps when nothing matches, is no row: the
// table then has none.
class AccessibleGrid final : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit AccessibleGrid(StringGrid *grid);
    ~AccessibleGrid() override;

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // A rebuild of the rows releases every cell object made so far.
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

    // The header cell of column, or null when the grid has no fixed row.
    QAccessibleInterface *headerCell(int column) const;
    // The child index of the grid's cell at col, gridRow (grid coordinates).
    static int childIndex(const StringGrid *grid, int col, int gridRow);
    // How many cell objects are kept at the moment.
    int cellObjectCount() const { return int(m_cells.size()); }

private:
    StringGrid *grid() const;
    QAccessibleInterface *cellInterface(int col, int gridRow) const;
    void releaseCells();

    mutable QHash<QPoint, QAccessible::Id> m_cells; // grid column and row
};

// Reports a grid's current cell to readers as the focused object whenever it moves
// while the grid has the focus, and when the grid takes the focus; and a rebuild of
// its rows, after which the cell objects made so far are released and the current
// cell is reported again. It lives on the grid as its child from the moment someone
// reads the grid (its accessible interface is made), and listens to the grid's own
// signals. Reports are posted and merged, so the reader hears the cell once, after
// the grid itself. Its signals say what it reported, after the report went out.
class GridFocusReporter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GridFocusReporter)

public:
    // Gives grid its reporter, unless it has one.
    static void attach(StringGrid *grid);

signals:
    void cellFocused(int child); // child: the cell's index among the table's children
    void rowsReset();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit GridFocusReporter(StringGrid *grid);
    void schedule();
    void rebuilt();
    void report();

    StringGrid *m_grid;
    bool m_pending = false;
};

} // namespace Platform
