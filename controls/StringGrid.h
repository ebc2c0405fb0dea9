#pragma once

#include "platform/Canvas.h"
#include "platform/Colors.h"

#include <QAbstractScrollArea>
#include <QByteArrayView>
#include <QRect>

#include <functional>
#include <vector>

namespace Platform {

// A table of single-line text cells with fixed header rows, scrolled by whole rows
// and columns. The grid stores no cells: it keeps one reference per row, a number
// its filler chooses (a line index, say), and asks the cell reader for a cell's
// code page 1252 bytes whenever it paints the cell or is asked for it. So a grid of
// a million rows costs four bytes a row, and whoever fills it keeps the bytes the
// reader gives alive while they are in the grid.
//
// Painting a cell: the grid fills it with the prepared brush (the fixed colour, the
// highlight colour for selected cells other than the focused current cell, or the
// background colour) and draws the text 2 pixels in from the top-left corner; then
// the draw-cell handler, if any, paints over it on the same canvas; then the grid
// adds a raised edge to fixed cells and a focus rectangle to the current cell. The
// grid's border is the desktop's sunken client edge, two pixels wide.
class StringGrid final : public QAbstractScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StringGrid)

public:
    using DrawCellHandler = std::function<void(int col, int row, const QRect &rect, Canvas &canvas)>;
    // The text of column col of the row whose reference is ref.
    using CellReader = std::function<QByteArrayView(quint32 ref, int col)>;
    // The reference of a row whose cells are all empty; the reader never sees it.
    static constexpr quint32 BlankRow = 0xFFFFFFFF;

    explicit StringGrid(QWidget *parent = nullptr);
    ~StringGrid() override;

    int colCount() const { return m_colCount; }
    void setColCount(int count);
    int rowCount() const { return m_rowCount; }
    // Keeps the current cell if it is still inside, else moves it to the last row;
    // a range selection shrinks to the current cell.
    void setRowCount(int count);
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int count);

    int defaultRowHeight() const { return m_rowHeight; }
    void setDefaultRowHeight(int height);
    int colWidth(int col) const;
    void setColWidth(int col, int width);
    void setDefaultColWidth(int width);

    void setFixedColor(ColorValue color);
    void setColor(ColorValue color);
    void setFontColor(ColorValue color);

    void setCellReader(CellReader reader);
    // Makes room for rows rows at once, for a caller about to write that many.
    void reserveRows(int rows);
    // Row row shows the cells the reader gives for ref. A row beyond the row count
    // may be set; it shows once the count covers it. Rows never set are blank.
    void setRowRef(int row, quint32 ref);
    // Every cell's text, read afresh from the cell reader; empty outside the table.
    QByteArrayView cell(int col, int row) const;
    QString cellText(int col, int row) const;

    int currentRow() const { return m_current.y(); }
    int currentCol() const { return m_current.x(); }
    void setCurrentCell(int col, int row);
    // The selected range in cell coordinates (left/top to right/bottom, inclusive).
    QRect selection() const;

    int topRow() const { return m_topRow; }
    int leftCol() const { return m_leftCol; }
    // The cell's rectangle in viewport coordinates; empty when it is out of view.
    QRect cellRect(int col, int row) const;
    // The cell under a viewport point, or (-1, -1).
    QPoint cellAt(const QPoint &pos) const;

    void setDrawCellHandler(DrawCellHandler handler) { m_drawCell = std::move(handler); }

    // Says that the owner has refilled the rows (rowsRebuilt): what follows the
    // grid from outside, a screen reader among them, starts afresh.
    void finishRebuild() { emit rowsRebuilt(); }

signals:
    // A typed character, Enter as '\r'; the grid itself edits nothing.
    void keyPressed(QChar key);
    void doubleClicked();
    void currentCellChanged(int col, int row);
    void rowsRebuilt();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void moveCurrent(int col, int row, bool extend);
    void makeVisible(int col, int row);
    void updateScrollBars();
    int visibleRows() const;   // whole scrollable rows that fit below the fixed rows
    int visibleCols() const;
    int columnBorderAt(const QPoint &pos) const;
    void paintCell(QPainter &painter, int col, int row, const QRect &rect);

    std::vector<quint32> m_rowRefs;
    CellReader m_cellReader;
    std::vector<int> m_colWidths;
    int m_colCount = 5;
    int m_rowCount = 5;
    int m_fixedRows = 1;
    int m_rowHeight = 24;
    int m_defaultColWidth = 64;
    int m_topRow = 1;
    int m_leftCol = 0;
    QPoint m_current {0, 1};
    QPoint m_anchor {0, 1};
    ColorValue m_fixedColor = clBtnFace;
    ColorValue m_color = clWindow;
    ColorValue m_fontColor = clWindowText;
    DrawCellHandler m_drawCell;

    int m_sizingCol = -1;  // column whose right border is being dragged
    int m_sizingStartX = 0;
    int m_sizingStartWidth = 0;
    bool m_selecting = false;
};

} // namespace Platform
