/*
 * Paints an optional background fill and up to two nested one-pixel bevels. The align layout's
 * margins are kept just inside the bevels and the border width, so children sit within the frame.
 * resized() is emitted after the base resize handling.
 */
#include "controls/Panel.h"

#include "platform/Canvas.h"

#include <QPainter>

namespace Platform {

namespace {

// A one-pixel frame: light above and left for a raised bevel, dark for a lowered one.
void drawBevel(QPainter &painter, const QRect &rect, Bevel bevel)
{
    if (bevel == Bevel::None)
        return;
    const QColor light = toQColor(clBtnHighlight);
    const QColor dark = toQColor(clBtnShadow);
    if (bevel == Bevel::Raised)
        drawEdge(painter, rect, light, dark);
    else
        drawEdge(painter, rect, dark, light);
}

} // namespace

Panel::Panel(QWidget *parent)
    : QWidget(parent)
{
    alignLayoutOf(this);
}

void Panel::setBevels(Bevel outer, Bevel inner)
{
    m_outer = outer;
    m_inner = inner;
    updateMargins();
    update();
}

void Panel::setBorderWidth(int width)
{
    m_borderWidth = width;
    updateMargins();
}

void Panel::setColor(ColorValue color)
{
    m_color = color;
    update();
}

void Panel::updateMargins()
{
    // Each bevel that is present adds one pixel: a raised outer bevel, a lowered inner one and
    // border 2 give an inset of 4 on every side.
    const int inset = (m_outer != Bevel::None) + (m_inner != Bevel::None) + m_borderWidth;
    alignLayoutOf(this)->setContentsMargins(inset, inset, inset, inset);
}

void Panel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Without a colour of its own nothing is filled, so the parent shows through.
    if (m_color)
        painter.fillRect(rect(), toQColor(*m_color));
    QRect frame = rect();
    if (m_outer != Bevel::None) {
        drawBevel(painter, frame, m_outer);
        // The inner bevel goes one pixel inside the outer one, or on the widget's edge when there
        // is no outer bevel.
        frame.adjust(1, 1, -1, -1);
    }
    drawBevel(painter, frame, m_inner);
}

} // namespace Platform
