/*
 * Implements a grid widget that stores no cell text: each row holds a reference number, and the
 * cell reader turns a reference and a column into bytes whenever a cell is painted or read. The
 * view position is m_topRow, the first scrollable row drawn under the always-visible fixed rows,
 * together with m_leftCol. Row and column geometry comes from walking the column widths from
 * m_leftCol, plus one grid line per row and column. The current cell and the anchor define the
 * selection, and every keyboard and mouse move goes through moveCurrent(), which clamps, scrolls
 * into view, repaints and signals. The scroll bars hold offsets, m_topRow - m_fixedRows and
 * m_leftCol, which scrollContentsBy() reads back after each bar change.
 */
#include "controls/StringGrid.h"

#include "platform/Accelerators.h"
#include "platform/Focus.h"
#include "platform/Text.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace Platform {

namespace {
constexpr int LineWidth = 1;      // grid lines between cells
constexpr int TextInset = 2;      // where the grid's own text starts in a cell
constexpr int SizingMargin = 3;   // how near a column border the sizing cursor appears
constexpr int MinColWidth = 0;
constexpr int WheelRows = 3;
} // namespace

StringGrid::StringGrid(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A two-pixel frame, which event() paints as the desktop's sunken client edge.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    // Tracking delivers mouseMoveEvent() with no button held, so the cursor can turn into the
    // sizing cursor near a header column border.
    viewport()->setMouseTracking(true);
    setTakesTypedCharacters(this, false);
    // Both vectors start at the default counts, with every row blank until setRowRef() sets it.
    m_colWidths.assign(size_t(m_colCount), m_defaultColWidth);
    m_rowRefs.resize(size_t(m_rowCount), BlankRow);
    updateScrollBars();
}

StringGrid::~StringGrid() = default;

void StringGrid::setColCount(int count)
{
    // At least one column, so the clamp to (0, count - 1) in moveCurrent() always has a valid
    // range.
    count = std::max(count, 1);
    if (count == m_colCount)
        return;
    m_colCount = count;
    m_colWidths.resize(size_t(count), m_defaultColWidth);
    // setCurrentCell() also moves the anchor, so a range selection collapses to the current cell.
    setCurrentCell(std::min(m_current.x(), count - 1), m_current.y());
    updateScrollBars();
    viewport()->update();
}

void StringGrid::setRowCount(int count)
{
    // Keeps at least one scrollable row below the fixed rows, so moveCurrent() can clamp rows to
    // m_fixedRows..count - 1.
    count = std::max(count, m_fixedRows + 1);
    // The reference vector is sized to exactly count: new rows start blank, and references stored
    // past count are discarded.
    m_rowRefs.resize(size_t(count), BlankRow);
    if (count == m_rowCount)
        return;
    m_rowCount = count;
    const int row = m_current.y() < count ? m_current.y() : count - 1;
    m_current.setY(row);
    m_anchor = m_current;
    // The upper bound is never below the lower one, as std::clamp requires. With 1 fixed row, 3
    // rows and 10 visible rows, 3 - 10 = -7, so both bounds are 1 and the view rests at the top.
    m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(m_fixedRows, count - visibleRows()));
    updateScrollBars();
    makeVisible(m_current.x(), m_current.y());
    viewport()->update();
    // Emitted even when the current cell did not change.
    emit currentCellChanged(m_current.x(), m_current.y());
}

void StringGrid::setFixedRows(int count)
{
    // Leaves at least one row that can scroll and hold the current cell.
    m_fixedRows = std::clamp(count, 0, m_rowCount - 1);
    m_topRow = std::max(m_topRow, m_fixedRows);
    if (m_current.y() < m_fixedRows)
        setCurrentCell(m_current.x(), m_fixedRows);
    updateScrollBars();
    viewport()->update();
}

void StringGrid::setDefaultRowHeight(int height)
{
    m_rowHeight = std::max(height, 1);
    updateScrollBars();
    viewport()->update();
}

int StringGrid::colWidth(int col) const
{
    // Columns outside the table report a width of 0.
    return col >= 0 && col < m_colCount ? m_colWidths[size_t(col)] : 0;
}

void StringGrid::setColWidth(int col, int width)
{
    if (col < 0 || col >= m_colCount || m_colWidths[size_t(col)] == width)
        return;
    m_colWidths[size_t(col)] = std::max(width, MinColWidth);
    updateScrollBars();
    viewport()->update();
}

void StringGrid::setDefaultColWidth(int width)
{
    m_defaultColWidth = width;
    std::fill(m_colWidths.begin(), m_colWidths.end(), width);
    updateScrollBars();
    viewport()->update();
}

void StringGrid::setFixedColor(ColorValue color)
{
    m_fixedColor = color;
    viewport()->update();
}

void StringGrid::setColor(ColorValue color)
{
    m_color = color;
    viewport()->update();
}

void StringGrid::setFontColor(ColorValue color)
{
    m_fontColor = color;
    viewport()->update();
}

void StringGrid::setCellReader(CellReader reader)
{
    m_cellReader = std::move(reader);
    viewport()->update();
}

void StringGrid::reserveRows(int rows)
{
    m_rowRefs.reserve(size_t(std::max(rows, 0)));
}

void StringGrid::setRowRef(int row, quint32 ref)
{
    if (row < 0)
        return;
    // Grows the vector with blank rows so a row past the current count can be set ahead of time.
    if (size_t(row) >= m_rowRefs.size())
        m_rowRefs.resize(size_t(row) + 1, BlankRow);
    m_rowRefs[size_t(row)] = ref;
    if (row < m_rowCount)
        viewport()->update(); // coalesced: one repaint however many rows change
}

QByteArrayView StringGrid::cell(int col, int row) const
{
    if (col < 0 || col >= m_colCount || row < 0 || row >= m_rowCount || !m_cellReader)
        return {};
    const quint32 ref = m_rowRefs[size_t(row)];
    // The returned view points into the reader's bytes; the reader is never called for BlankRow.
    return ref == BlankRow ? QByteArrayView() : m_cellReader(ref, col);
}

QString StringGrid::cellText(int col, int row) const
{
    return decodeAnsi(cell(col, row));
}

void StringGrid::setCurrentCell(int col, int row)
{
    moveCurrent(col, row, false);
}

QRect StringGrid::selection() const
{
    // The anchor and the current cell may lie in any order. An anchor at (3,5) and a current cell
    // at (1,2) both give columns 1 to 3 and rows 2 to 5.
    return QRect(m_anchor, m_current).normalized();
}

void StringGrid::moveCurrent(int col, int row, bool extend)
{
    col = std::clamp(col, 0, m_colCount - 1);
    // Fixed rows can never become current; the row is kept within the scrollable rows.
    row = std::clamp(row, m_fixedRows, m_rowCount - 1);
    const QPoint target(col, row);
    const bool moved = target != m_current;
    m_current = target;
    // When extending, the anchor stays put and the selection grows from it.
    if (!extend)
        m_anchor = target;
    makeVisible(col, row);
    viewport()->update();
    if (moved)
        emit currentCellChanged(col, row);
}

int StringGrid::visibleRows() const
{
    // Each row takes its height plus one grid line. With a 200-pixel viewport, 1 fixed row and
    // 24-pixel rows: (200 - 25) / 25 = 7 rows. A partial row is not counted, and the result is
    // never below 1.
    const int available = viewport()->height() - m_fixedRows * (m_rowHeight + LineWidth);
    return std::max(1, available / (m_rowHeight + LineWidth));
}

int StringGrid::visibleCols() const
{
    int width = viewport()->width();
    int cols = 0;
    for (int col = m_leftCol; col < m_colCount; ++col) {
        // Only whole columns count. With a 150-pixel viewport and 64-pixel columns: 150 - 65 = 85,
        // 85 - 65 = 20, then the next width goes negative, so 2.
        width -= m_colWidths[size_t(col)] + LineWidth;
        if (width < 0)
            break;
        ++cols;
    }
    return std::max(1, cols);
}

void StringGrid::makeVisible(int col, int row)
{
    if (row >= m_fixedRows) {
        // Fixed rows never scroll. A row above the view becomes the top row; a row below it
        // becomes the bottom row.
        if (row < m_topRow)
            m_topRow = row;
        else if (row >= m_topRow + visibleRows())
            m_topRow = row - visibleRows() + 1;
    }
    if (col < m_leftCol) {
        m_leftCol = col;
    } else {
        // Advances one column at a time until col fits in the view. It stops at col itself, so a
        // column wider than the viewport still leads.
        while (m_leftCol < col && col >= m_leftCol + visibleCols())
            ++m_leftCol;
    }
    updateScrollBars();
}

// The bars' own signals stay connected: the scroll area shows and hides a bar as
// its range changes, and a new value scrolls the view through scrollContentsBy().
void StringGrid::updateScrollBars()
{
    const int scrollableRows = m_rowCount - m_fixedRows;
    const int rows = visibleRows();
    QScrollBar *vertical = verticalScrollBar();
    // The bar counts scrollable rows only, so its maximum puts the last row at the bottom of the
    // view.
    vertical->setRange(0, std::max(0, scrollableRows - rows));
    vertical->setPageStep(rows);
    vertical->setSingleStep(1);
    vertical->setValue(m_topRow - m_fixedRows);

    // The last column that can lead is the first from which the rest fit.
    int lastLeft = m_colCount - 1;
    int width = viewport()->width();
    // With a 150-pixel viewport and five 64-pixel columns, columns 4 and 3 fit (85, then 20 pixels
    // left) and column 2 does not, so the range ends at 3. If no column fits, the range ends at
    // the last column.
    for (int col = m_colCount - 1; col >= 0; --col) {
        width -= m_colWidths[size_t(col)] + LineWidth;
        if (width < 0)
            break;
        lastLeft = col;
    }
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setRange(0, lastLeft);
    horizontal->setPageStep(visibleCols());
    horizontal->setSingleStep(1);
    // Setting a value that differs from the bar's current one calls scrollContentsBy(), which
    // reads the same positions back.
    horizontal->setValue(m_leftCol);
}

void StringGrid::scrollContentsBy(int, int)
{
    // The pixel deltas are ignored: the bars count rows and columns, so the position is read
    // straight from their values.
    m_topRow = m_fixedRows + verticalScrollBar()->value();
    m_leftCol = horizontalScrollBar()->value();
    viewport()->update();
}

void StringGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes visibleRows(), so the top row is clamped again. A taller viewport may
    // pull the view back up to show more rows.
    m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(m_fixedRows, m_rowCount - visibleRows()));
    updateScrollBars();
}

QRect StringGrid::cellRect(int col, int row) const
{
    // Columns left of m_leftCol and rows scrolled off above the view have no rectangle.
    if (col < m_leftCol || col >= m_colCount || row < 0 || row >= m_rowCount)
        return {};
    if (row >= m_fixedRows && row < m_topRow)
        return {};
    int x = 0;
    for (int c = m_leftCol; c < col; ++c)
        x += m_colWidths[size_t(c)] + LineWidth;
    // Fixed rows take the first slots; scrollable rows follow them, counted from m_topRow.
    const int slot = row < m_fixedRows ? row : m_fixedRows + (row - m_topRow);
    const int y = slot * (m_rowHeight + LineWidth);
    // Only cells that start past the viewport are rejected. A partly visible cell keeps its full
    // size.
    if (x >= viewport()->width() || y >= viewport()->height())
        return {};
    return QRect(x, y, m_colWidths[size_t(col)], m_rowHeight);
}

QPoint StringGrid::cellAt(const QPoint &pos) const
{
    if (pos.x() < 0 || pos.y() < 0)
        return {-1, -1};
    // The grid line below a row falls in that row's slot, and likewise the line right of a column
    // maps to that column.
    const int slot = pos.y() / (m_rowHeight + LineWidth);
    const int row = slot < m_fixedRows ? slot : m_topRow + (slot - m_fixedRows);
    if (row >= m_rowCount)
        return {-1, -1};
    int x = 0;
    for (int col = m_leftCol; col < m_colCount; ++col) {
        x += m_colWidths[size_t(col)] + LineWidth;
        if (pos.x() < x)
            return {col, row};
    }
    return {-1, -1};
}

int StringGrid::columnBorderAt(const QPoint &pos) const
{
    // Column sizing is offered only inside the fixed rows.
    if (pos.y() >= m_fixedRows * (m_rowHeight + LineWidth))
        return -1;
    int x = 0;
    for (int col = m_leftCol; col < m_colCount; ++col) {
        x += m_colWidths[size_t(col)];
        // x is the column's right edge, and any point within 3 pixels of it matches. Scanning goes
        // left to right, so the left column wins where two borders are that close.
        if (std::abs(pos.x() - x) <= SizingMargin)
            return col;
        x += LineWidth;
    }
    return -1;
}

void StringGrid::paintCell(QPainter &painter, int col, int row, const QRect &rect)
{
    const bool fixed = row < m_fixedRows;
    const bool focusedCurrent = isFocusedControl(this) && QPoint(col, row) == m_current;
    // The focused current cell is left out of the highlight so its focus rectangle shows on the
    // normal background. Fixed cells are never highlighted.
    const bool selected = !fixed && selection().contains(col, row) && !focusedCurrent;

    Canvas canvas(painter);
    canvas.font = font();
    canvas.fontColor = toQColor(selected ? clHighlightText : m_fontColor);
    canvas.brushColor = toQColor(fixed ? m_fixedColor : selected ? clHighlight : m_color);
    canvas.fillRect(rect);
    canvas.drawText(rect.adjusted(TextInset, TextInset, 0, 0), cellText(col, row), Qt::AlignLeft | Qt::AlignTop);

    // The handler paints after the grid's own text so it can cover it, and before the edges so
    // they stay on top.
    if (m_drawCell)
        m_drawCell(col, row, rect, canvas);

    if (fixed)
        drawEdge(painter, rect, toQColor(clBtnHighlight), toQColor(clBtnShadow));
    else if (focusedCurrent)
        drawFocusRect(painter, rect, canvas.brushColor);
}

bool StringGrid::event(QEvent *event)
{
    // The base class paints the frame on the scroll area itself; the desktop edges are then drawn
    // over it, outer ring first, then the ring just inside.
    const bool handled = QAbstractScrollArea::event(event);
    if (event->type() == QEvent::Paint) {
        // Over the frame Qt's style drew: the same edge in the desktop's colours.
        QPainter painter(this);
        const QRect outer = frameRect();
        drawEdge(painter, outer, toQColor(clBtnShadow), toQColor(clBtnHighlight));
        drawEdge(painter, outer.adjusted(1, 1, -1, -1), toQColor(cl3DDkShadow), toQColor(cl3DLight));
    }
    return handled;
}

void StringGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    // The exposed area is filled first, so space right of the last column or below the last row
    // shows the background colour.
    painter.fillRect(event->rect(), toQColor(m_color));
    const int height = viewport()->height();
    const int width = viewport()->width();
    const QColor fixedLine = toQColor(clBlack);
    const QColor normalLine = toQColor(clSilver);

    auto paintRow = [&](int row, int y) {
        int x = 0;
        // Only cells that meet the exposed area are repainted, but the grid lines are drawn for
        // every cell in the row. Each line is drawn in the one-pixel gap after the cell.
        for (int col = m_leftCol; col < m_colCount && x < width; ++col) {
            const int w = m_colWidths[size_t(col)];
            const QRect rect(x, y, w, m_rowHeight);
            if (rect.intersects(event->rect()))
                paintCell(painter, col, row, rect);
            painter.setPen(row < m_fixedRows ? fixedLine : normalLine);
            painter.drawLine(x + w, y, x + w, y + m_rowHeight);
            painter.drawLine(x, y + m_rowHeight, x + w, y + m_rowHeight);
            x += w + LineWidth;
        }
    };

    int y = 0;
    for (int row = 0; row < m_fixedRows && row < m_rowCount; ++row, y += m_rowHeight + LineWidth)
        paintRow(row, y);
    // Scrollable rows start right below the fixed rows, beginning at m_topRow.
    for (int row = m_topRow; row < m_rowCount && y < height; ++row, y += m_rowHeight + LineWidth)
        paintRow(row, y);
}

void StringGrid::keyPressEvent(QKeyEvent *event)
{
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int col = m_current.x();
    const int row = m_current.y();
    switch (event->key()) {
    case Qt::Key_Up:
        moveCurrent(col, row - 1, extend);
        return;
    case Qt::Key_Down:
        moveCurrent(col, row + 1, extend);
        return;
    case Qt::Key_Left:
        moveCurrent(col - 1, row, extend);
        return;
    case Qt::Key_Right:
        moveCurrent(col + 1, row, extend);
        return;
    case Qt::Key_PageUp:
        // Scrolling a page first means moveCurrent() then finds the target row already in view.
        // With 7 visible rows, the current row and the top row both move up by 7, down to the
        // first scrollable row.
        m_topRow = std::max(m_fixedRows, m_topRow - visibleRows());
        moveCurrent(col, row - visibleRows(), extend);
        return;
    case Qt::Key_PageDown:
        m_topRow = std::clamp(m_topRow + visibleRows(), m_fixedRows, std::max(m_fixedRows, m_rowCount - visibleRows()));
        moveCurrent(col, row + visibleRows(), extend);
        return;
    case Qt::Key_Home:
        // Ctrl+Home goes to the first scrollable row, not to the header.
        moveCurrent(0, control ? m_fixedRows : row, extend);
        return;
    case Qt::Key_End:
        moveCurrent(m_colCount - 1, control ? m_rowCount - 1 : row, extend);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit keyPressed(QChar(u'\r'));
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        event->ignore(); // the grid does not take Tab: it moves the focus on
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Only printable characters without Ctrl or Alt become keyPressed; any other key goes to the
    // base class.
    if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        emit keyPressed(text.at(0));
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void StringGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = event->position().toPoint();
    const int border = columnBorderAt(pos);
    // A press on a header border starts sizing that column and does not touch the selection.
    if (border >= 0) {
        m_sizingCol = border;
        m_sizingStartX = pos.x();
        m_sizingStartWidth = m_colWidths[size_t(border)];
        return;
    }
    const QPoint hit = cellAt(pos);
    // Clicks on fixed rows or outside every column leave the current cell as it is.
    if (hit.x() < 0 || hit.y() < m_fixedRows)
        return;
    moveCurrent(hit.x(), hit.y(), event->modifiers() & Qt::ShiftModifier);
    m_selecting = true;
}

void StringGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_sizingCol >= 0) {
        // The new width is the start width plus the drag distance. Starting at 64 pixels with the
        // press at x = 100, a move to x = 130 gives 94.
        setColWidth(m_sizingCol, std::max(MinColWidth, m_sizingStartWidth + pos.x() - m_sizingStartX));
        return;
    }
    if (m_selecting) {
        const QPoint hit = cellAt(pos);
        // Dragging over the header or past the last column leaves the selection where it was.
        if (hit.x() >= 0 && hit.y() >= m_fixedRows)
            moveCurrent(hit.x(), hit.y(), true);
        return;
    }
    viewport()->setCursor(columnBorderAt(pos) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void StringGrid::mouseReleaseEvent(QMouseEvent *)
{
    // Both drags end on any button's release.
    m_sizingCol = -1;
    m_selecting = false;
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void StringGrid::wheelEvent(QWheelEvent *event)
{
    // One standard notch is 120; smaller deltas round down to no steps and are dropped.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0)
        return;
    QScrollBar *vertical = verticalScrollBar();
    // One notch up scrolls 3 rows. The bar clamps the value and scrolls through
    // scrollContentsBy(); the current cell stays where it is.
    vertical->setValue(vertical->value() - steps * WheelRows);
}

void StringGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Repaints because paintCell() draws the focus rectangle only while the grid has the focus.
    viewport()->update();
}

void StringGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace Platform
