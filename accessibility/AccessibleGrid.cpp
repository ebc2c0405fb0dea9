/*
 * Presents a StringGrid to screen readers as a table. Its cell objects are made on demand and
 * cached by grid position as registry ids. Cells keep a guarded pointer to the grid and read their
 * text, rectangle, state and selection from it on every call, so they follow scrolling and
 * selection without updates. Child indexes put one header per column first, then body cells row by
 * row, with bodyRows leaving out the grid's lone blank row. GridFocusReporter, attached when the
 * table interface is made, sends one queued focus event per burst of changes. On a row rebuild it
 * drops every cached cell through modelChange.
 */
#include "accessibility/AccessibleGrid.h"

#include "accessibility/Accessibility.h"
#include "controls/StringGrid.h"

#include <QEvent>
#include <QPointer>

namespace Platform {

namespace {

// Grid rows that are table rows: the scrollable ones, less the blank row the grid
// keeps when there is nothing to show.
int bodyRows(const StringGrid *grid)
{
    // Any count other than exactly one body row is taken as it is, with a negative count clamped
    // to zero. A single row counts only if one of its cells has text. For example, one fixed row
    // plus one all-empty row gives 0, and one fixed row plus five rows gives 5.
    const int rows = grid->rowCount() - grid->fixedRows();
    if (rows != 1)
        return std::max(rows, 0);
    for (int col = 0; col < grid->colCount(); ++col) {
        if (!grid->cell(col, grid->fixedRows()).isEmpty())
            return 1;
    }
    return 0;
}

int headerCount(const StringGrid *grid)
{
    // Only the last fixed row supplies headers, so a second fixed row adds no children.
    return grid->fixedRows() > 0 ? grid->colCount() : 0;
}

// One cell, read from the grid each time it is asked: a column header (a cell of
// the last fixed row) or a body cell.
class AccessibleGridCell final : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    // gridRow is in grid coordinates, fixed rows included. The table's own row index is derived
    // from it in rowIndex.
    AccessibleGridCell(StringGrid *grid, int col, int gridRow)
        : m_grid(grid)
        , m_col(col)
        , m_row(gridRow)
    {
    }

    StringGrid *grid() const { return m_grid; }
    int col() const { return m_col; }
    int gridRow() const { return m_row; }
    // Every fixed row tests as a header here, though AccessibleGrid only ever hands out cells of
    // the last one.
    bool isHeader() const { return m_grid && m_row < m_grid->fixedRows(); }

    bool isValid() const override
    {
        // A cell turns invalid once the grid is gone or shrinks past it. For example, with 2 fixed
        // rows and 3 body rows, gridRow 4 is valid (4-2=2<3) and gridRow 5 is not.
        return m_grid && m_col < m_grid->colCount()
            && (isHeader() || m_row - m_grid->fixedRows() < bodyRows(m_grid));
    }
    // Cells are not QObjects; they reach the grid through parent, which is the grid's own
    // interface.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_grid.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Name || !m_grid)
            return {};
        // Only Name has text, read from the grid on each request.
        return m_grid->cellText(m_col, m_row);
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!m_grid)
            return {};
        const QRect local = m_grid->cellRect(m_col, m_row);
        // An empty cell rectangle, which state also reads as off screen, yields an empty rect. Any
        // other rectangle is mapped from viewport to screen coordinates.
        if (local.isEmpty())
            return {};
        return QRect(m_grid->viewport()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override { return isHeader() ? QAccessible::ColumnHeader : QAccessible::Cell; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        // A hidden or destroyed grid makes the cell invisible and sets no other flag.
        if (!m_grid || !m_grid->isVisible()) {
            state.invisible = true;
            return state;
        }
        state.offscreen = !isShowing(m_grid) || m_grid->cellRect(m_col, m_row).isEmpty();
        // Header cells report only visibility; focus and selection apply to body cells.
        if (isHeader())
            return state;
        // Both sides are grid coordinates. focused also needs the grid to hold keyboard focus,
        // while active marks the current cell even without it.
        const bool current = m_grid->currentCol() == m_col && m_grid->currentRow() == m_row;
        state.focusable = true;
        state.focused = current && m_grid->hasFocus();
        state.selectable = true;
        state.selected = isSelected();
        state.active = current;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Headers expose no table-cell interface, so readers reach them as the table's first
        // children and through columnHeaderCells.
        if (type == QAccessible::TableCellInterface && !isHeader())
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override { return m_grid && m_grid->selection().contains(m_col, m_row); }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        // The parent is the grid's interface made by the factory, hence the cast to
        // AccessibleGrid.
        QAccessibleInterface *header = table() ? static_cast<AccessibleGrid *>(table())->headerCell(m_col) : nullptr;
        return header ? QList<QAccessibleInterface *> {header} : QList<QAccessibleInterface *> {};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_col; }
    // Body coordinates: the first row after the fixed rows is 0, and -1 once the grid is gone.
    int rowIndex() const override { return m_grid ? m_row - m_grid->fixedRows() : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    // Guarded, so a cell still held by the registry answers with empty values after the grid is
    // destroyed.
    QPointer<StringGrid> m_grid;
    const int m_col;
    const int m_row;
};

} // namespace

AccessibleGrid::AccessibleGrid(StringGrid *grid)
    : QAccessibleWidget(grid, QAccessible::Table)
{
    // Every grid that a reader looks at gets a reporter, at most one per grid.
    GridFocusReporter::attach(grid);
}

AccessibleGrid::~AccessibleGrid()
{
    // Cached cells belong to Qt's registry, so they are deleted there by id.
    releaseCells();
}

StringGrid *AccessibleGrid::grid() const
{
    return static_cast<StringGrid *>(widget());
}

void *AccessibleGrid::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State AccessibleGrid::state() const
{
    return withShowing(QAccessibleWidget::state(), widget());
}

int AccessibleGrid::childIndex(const StringGrid *grid, int col, int gridRow)
{
    // Any fixed row maps straight to its column. A body cell follows the headers row by row: with
    // one fixed row and 4 columns, col 2 at gridRow 3 gives 4 + (3-1)*4 + 2 = 14.
    if (gridRow < grid->fixedRows())
        return col;
    return headerCount(grid) + (gridRow - grid->fixedRows()) * grid->colCount() + col;
}

int AccessibleGrid::childCount() const
{
    return headerCount(grid()) + bodyRows(grid()) * grid()->colCount();
}

QAccessibleInterface *AccessibleGrid::child(int index) const
{
    const StringGrid *g = grid();
    const int headers = headerCount(g);
    if (index < 0)
        return nullptr;
    if (index < headers)
        return headerCell(index);
    // The index after the headers splits into body row and column. With 4 columns and headers,
    // index 14 gives body 10, so row 2, column 2. cellAt rejects anything past the last cell.
    const int body = index - headers;
    return cellAt(body / g->colCount(), body % g->colCount());
}

int AccessibleGrid::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *cell = dynamic_cast<const AccessibleGridCell *>(child);
    if (!cell || cell->grid() != grid() || !cell->isValid())
        return -1;
    return childIndex(grid(), cell->col(), cell->gridRow());
}

QAccessibleInterface *AccessibleGrid::childAt(int x, int y) const
{
    // The screen point is mapped into the viewport before the grid's own hit test. A negative
    // column means no cell.
    const QPoint hit = grid()->cellAt(grid()->viewport()->mapFromGlobal(QPoint(x, y)));
    if (hit.x() < 0)
        return nullptr;
    if (hit.y() < grid()->fixedRows())
        return hit.y() == grid()->fixedRows() - 1 ? headerCell(hit.x()) : nullptr;
    return cellAt(hit.y() - grid()->fixedRows(), hit.x());
}

QAccessibleInterface *AccessibleGrid::focusChild() const
{
    // Converted to body coordinates, so a current cell in the fixed rows or on the blank row gives
    // null.
    return cellAt(grid()->currentRow() - grid()->fixedRows(), grid()->currentCol());
}

QAccessibleInterface *AccessibleGrid::cellAt(int row, int column) const
{
    // Table coordinates, with body row 0 first. Out of range, including any row while the grid
    // shows only its blank row, gives null.
    if (row < 0 || row >= bodyRows(grid()) || column < 0 || column >= grid()->colCount())
        return nullptr;
    return cellInterface(column, row + grid()->fixedRows());
}

QAccessibleInterface *AccessibleGrid::headerCell(int column) const
{
    if (grid()->fixedRows() == 0 || column < 0 || column >= grid()->colCount())
        return nullptr;
    return cellInterface(column, grid()->fixedRows() - 1);
}

QAccessibleInterface *AccessibleGrid::cellInterface(int col, int gridRow) const
{
    const QPoint key(col, gridRow);
    // A cached id is reused only while the registry still holds its interface. Otherwise a new
    // cell is made and its id overwrites the old entry.
    if (const auto found = m_cells.constFind(key); found != m_cells.cend()) {
        if (QAccessibleInterface *cell = QAccessible::accessibleInterface(*found))
            return cell;
    }
    auto *cell = new AccessibleGridCell(grid(), col, gridRow);
    // Registration hands the cell to Qt's registry, which is why releaseCells deletes by id and
    // never with delete.
    m_cells.insert(key, QAccessible::registerAccessibleInterface(cell)); // the registry owns it
    return cell;
}

int AccessibleGrid::selectedCellCount() const
{
    return int(selectedCells().size());
}

QList<QAccessibleInterface *> AccessibleGrid::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    // Nothing counts as selected while the grid shows only its blank row.
    if (bodyRows(grid()) == 0)
        return cells;
    // The selection is in grid coordinates. Each position is converted to body coordinates, and
    // only existing body cells are kept, so parts lying on fixed rows or past the last row add
    // nothing.
    const QRect range = grid()->selection();
    for (int row = range.top(); row <= range.bottom(); ++row) {
        for (int col = range.left(); col <= range.right(); ++col) {
            if (QAccessibleInterface *cell = cellAt(row - grid()->fixedRows(), col))
                cells.append(cell);
        }
    }
    return cells;
}

QString AccessibleGrid::columnDescription(int column) const
{
    // The text of the column's cell in the last fixed row, empty when there is none.
    if (grid()->fixedRows() == 0)
        return {};
    return grid()->cellText(column, grid()->fixedRows() - 1);
}

int AccessibleGrid::columnCount() const
{
    return grid()->colCount();
}

int AccessibleGrid::rowCount() const
{
    return bodyRows(grid());
}

void AccessibleGrid::modelChange(QAccessibleTableModelChangeEvent *)
{
    // Every kind of change is treated as a reset. New cells are made on the next request.
    releaseCells();
}

void AccessibleGrid::releaseCells()
{
    for (const QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
    m_cells.clear();
}

// Parented to the grid, so it is destroyed with it.
GridFocusReporter::GridFocusReporter(StringGrid *grid)
    : QObject(grid)
    , m_grid(grid)
{
    setObjectName(QStringLiteral("GridFocusReporter"));
    grid->installEventFilter(this);
    connect(grid, &StringGrid::currentCellChanged, this, &GridFocusReporter::schedule);
    connect(grid, &StringGrid::rowsRebuilt, this, &GridFocusReporter::rebuilt);
}

void GridFocusReporter::attach(StringGrid *grid)
{
    // Only direct children are checked, so an interface made again for the same grid does not add
    // a second reporter.
    if (grid->findChild<GridFocusReporter *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto *reporter = new GridFocusReporter(grid); // owned by the grid
    // The reader may have come while the grid already had the focus: it hears the
    // current cell all the same.
    if (grid->hasFocus())
        reporter->schedule();
}

// m_pending stays set until report runs, so a focus-in and a cell move in the same pass produce a
// single focus event, sent after the grid's own queued work.
void GridFocusReporter::schedule()
{
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(this, &GridFocusReporter::report, Qt::QueuedConnection);
}

void GridFocusReporter::rebuilt()
{
    // The cached cells are released through the grid's table interface before the reset is
    // published, and then the current cell is reported again, because child indexes may now point
    // to other cells.
    QAccessibleTableModelChangeEvent reset(m_grid, QAccessibleTableModelChangeEvent::ModelReset);
    // Qt passes the reset to the table only while a platform reader is active.
    QAccessible::queryAccessibleInterface(m_grid)->tableInterface()->modelChange(&reset);
    QAccessible::updateAccessibility(&reset);
    emit rowsReset();
    schedule();
}

bool GridFocusReporter::eventFilter(QObject *watched, QEvent *event)
{
    // Only focus-in matters here. Returning false passes every event on to the grid.
    if (watched == m_grid && event->type() == QEvent::FocusIn)
        schedule();
    return false;
}

void GridFocusReporter::report()
{
    // The flag clears first, so a change made during the report schedules another.
    m_pending = false;
    // Skipped when the grid lost focus in the meantime or shows only its blank row.
    if (!m_grid->hasFocus() || bodyRows(m_grid) == 0)
        return;
    const int child = AccessibleGrid::childIndex(m_grid, m_grid->currentCol(), m_grid->currentRow());
    QAccessibleEvent focus(m_grid, QAccessible::Focus);
    focus.setChild(child);
    QAccessible::updateAccessibility(&focus);
    emit cellFocused(child);
}

} // namespace Platform
