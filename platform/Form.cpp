/*
 * Gives a form its own painted background colour, and lets it act as a pane that fills a host and
 * stays hidden until brought to the front.
 */
#include "platform/Form.h"

#include "platform/AlignLayout.h"

namespace Platform {

Form::Form(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    // Without auto-fill, the Window colour that setColor puts in the palette would not be painted.
    setAutoFillBackground(true);
}

void Form::setColor(ColorValue color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(color));
    setPalette(pal);
}

void Form::placeAsPaneIn(QWidget *host)
{
    setParent(host);
    setAlign(this, Align::Client);
    hide();
}

void Form::showInFront()
{
    show();
    raise();
    // The front control is held as a plain pointer, so it must still exist when the pane comes to
    // the front.
    QWidget *focus = m_frontControl ? m_frontControl : window();
    focus->setFocus(Qt::OtherFocusReason);
}

} // namespace Platform
