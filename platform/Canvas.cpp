#include "platform/Canvas.h"

namespace Platform {

void Canvas::drawText(const QRect &rect, const QString &text, int flags)
{
    if (text.isEmpty() || rect.isEmpty())
        return;
    m_painter.save();
    m_painter.setClipRect(rect, Qt::IntersectClip);
    m_painter.setFont(font);
    m_painter.setPen(fontColor);
    m_painter.drawText(rect, flags | Qt::TextSingleLine | Qt::TextDontClip, text);
    m_painter.restore();
}

} // namespace Platform
