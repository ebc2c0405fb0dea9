/*
 * Draws a caption with QPainter, using flags built from horizontal alignment, vertical placement
 * and word wrap. Its ampersand accelerator moves the focus to a linked control. A left press
 * followed by a left release inside the label emits clicked.
 */
#include "platform/TextLabel.h"

#include "platform/Text.h"

#include <QMouseEvent>
#include <QPainter>

namespace Platform {

TextLabel::TextLabel(QWidget *parent)
    : QWidget(parent)
{
}

void TextLabel::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TextLabel::setFontColor(ColorValue color)
{
    m_fontColor = color;
    update();
}

void TextLabel::setAlignment(Qt::Alignment horizontal)
{
    // Vertical bits are dropped here. The vertical part comes from the placement in textFlags().
    m_alignment = horizontal & Qt::AlignHorizontal_Mask;
    update();
}

void TextLabel::setPlacement(Placement placement)
{
    m_placement = placement;
    update();
}

void TextLabel::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    update();
}

void TextLabel::fitToCaption()
{
    const QFontMetrics metrics(font());
    // TextShowMnemonic keeps the '&' out of the width, and an empty rectangle measures one
    // unwrapped line. The height comes from the font's metrics, so every caption in a font gets
    // the same height.
    const QRect bounds = metrics.boundingRect(QRect(), Qt::TextShowMnemonic, m_caption);
    resize(bounds.width(), metrics.height());
}

int TextLabel::textFlags() const
{
    // Example: AlignRight, Center and wrap give AlignRight | AlignVCenter | TextWordWrap |
    // TextShowMnemonic.
    int flags = int(m_alignment) | Qt::TextShowMnemonic;
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    switch (m_placement) {
    case Placement::Top:
        flags |= Qt::AlignTop;
        break;
    case Placement::Center:
        flags |= Qt::AlignVCenter;
        break;
    case Placement::Bottom:
        flags |= Qt::AlignBottom;
        break;
    }
    return flags;
}

QChar TextLabel::acceleratorLetter() const
{
    return mnemonicLetter(m_caption);
}

bool TextLabel::triggerAccelerator()
{
    // With no target, or a disabled or hidden one, it returns false and leaves the focus where it
    // is.
    if (!m_focusControl || !m_focusControl->isEnabled() || !m_focusControl->isVisible())
        return false;
    m_focusControl->setFocus(Qt::ShortcutFocusReason);
    return true;
}

void TextLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(toQColor(m_fontColor));
    painter.drawText(rect(), textFlags(), m_caption);
}

void TextLabel::mousePressEvent(QMouseEvent *event)
{
    // A press of any other button clears the flag, so a right press followed by a left release
    // does not click.
    m_pressed = event->button() == Qt::LeftButton;
}

void TextLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The press flag is cleared on every release.
    const bool wasPressed = std::exchange(m_pressed, false);
    // A release outside the label cancels the click.
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace Platform
