#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>

namespace Platform {

// The drawing surface a cell-painting handler works on: the painter with the
// brush and font the control prepared for the cell.
class Canvas final
{
public:
    explicit Canvas(QPainter &painter) : m_painter(painter) {}

    QPainter &painter() { return m_painter; }

    QColor brushColor;
    QFont font;
    QColor fontColor;

    void fillRect(const QRect &rect) { m_painter.fillRect(rect, brushColor); }

    // One line of text in rect, clipped to it; flags take the horizontal and
    // vertical alignment (Qt::AlignLeft | Qt::AlignVCenter and so on).
    void drawText(const QRect &rect, const QString &text, int flags);

private:
    QPainter &m_painter;
};

// A one-pixel edge on rect's own outline: topLeft on its first row and column,
// bottomRight on its last row and column, which also take the two corners the lines
// share. A raised edge is light above and dark below, a sunken one the other way.
void drawEdge(QPainter &painter, const QRect &rect, const QColor &topLeft, const QColor &bottomRight);

// The desktop's focus rectangle on rect's outline: every other pixel, those whose
// x + y is even (rect in the control's own coordinates), in the inverse of fill, the
// colour under them, as a rectangle drawn by inverting its pixels shows.
void drawFocusRect(QPainter &painter, const QRect &rect, const QColor &fill);

} // namespace Platform
