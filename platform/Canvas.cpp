/*
 * Painting helpers on QPainter: one-line clipped text, one-pixel bevelled edges and a dotted focus
 * outline, each drawn on exact pixels.
 */
#include "platform/Canvas.h"

#include <QList>
#include <QPen>

namespace Platform {

void Canvas::drawText(const QRect &rect, const QString &text, int flags)
{
    if (text.isEmpty() || rect.isEmpty())
        return;
    // save and restore keep the clip, font and pen set here from leaking into the caller's
    // painter.
    m_painter.save();
    m_painter.setClipRect(rect, Qt::IntersectClip);
    m_painter.setFont(font);
    m_painter.setPen(fontColor);
    // TextSingleLine keeps line breaks in text from wrapping it. With TextDontClip, clipping comes
    // only from rect combined with any clip the caller had already set.
    m_painter.drawText(rect, flags | Qt::TextSingleLine | Qt::TextDontClip, text);
    m_painter.restore();
}

void drawEdge(QPainter &painter, const QRect &rect, const QColor &topLeft, const QColor &bottomRight)
{
    if (rect.isEmpty())
        return;
    // Each line is filled as a one-pixel rectangle rather than drawn with a pen, so it lands on
    // whole pixels. The bottom and right lines go last and so take the shared corners.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
}

void drawFocusRect(QPainter &painter, const QRect &rect, const QColor &fill)
{
    if (rect.isEmpty())
        return;
    QList<QPoint> dots;
    auto dot = [&dots](int x, int y) {
        // (3, 5) sums to 8 and gets a dot, while (3, 4) does not; the pattern follows coordinates,
        // so neighbouring rectangles line up.
        if (((x + y) & 1) == 0)
            dots << QPoint(x, y);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        // A one-row or one-column rect would otherwise get its dots twice.
        if (rect.bottom() != rect.top())
            dot(x, rect.bottom());
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        dot(rect.left(), y);
        if (rect.right() != rect.left())
            dot(rect.right(), y);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Each channel is inverted from 255; fill's alpha plays no part.
    painter.setPen(QPen(QColor(255 - fill.red(), 255 - fill.green(), 255 - fill.blue()), 1));
    painter.drawPoints(dots.constData(), int(dots.size()));
    painter.restore();
}

} // namespace Platform
