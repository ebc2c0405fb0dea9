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

} // namespace Platform
