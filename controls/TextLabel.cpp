/*
 * Paints a caption widget that draws its own text using the chosen colour, horizontal alignment,
 * vertical placement and wrapping. The caption's ampersand marks an accelerator letter, and
 * triggerAccelerator() moves the focus to the buddy control. QLabel's own text holds the caption
 * in readable form so the buddy relation is named for readers. A left press and release over the
 * label emits clicked(), and a link kind also emits it on Enter, Return or Space through click().
 */
#include "controls/TextLabel.h"

#include "platform/Text.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace Platform {

TextLabel::TextLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void TextLabel::setKind(Kind kind)
{
    m_kind = kind;
    // Tab only: a click opens a link without leaving a focus rectangle behind.
    setFocusPolicy(kind == Kind::Link ? Qt::TabFocus : Qt::NoFocus);
    // A link takes no typed characters, so plain letters stay accelerators on it.
    setTakesTypedCharacters(this, kind != Kind::Link);
    update();
}

void TextLabel::setCaption(const QString &caption)
{
    m_caption = caption;
    // QLabel's own text only names the buddy for readers. A QLabel with a buddy takes
    // a lone "&" as a mnemonic, so every ampersand left is doubled: it makes no
    // shortcut, and readers still hear one "&".
    setText(withoutMnemonic(caption).replace(u'&', QStringLiteral("&&")));
    update();
}

void TextLabel::setFontColor(ColorValue color)
{
    m_fontColor = color;
    update();
}

void TextLabel::setAlignment(Qt::Alignment horizontal)
{
    // Only the horizontal bits are kept; the vertical alignment comes from the placement in
    // textFlags().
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
    // TextShowMnemonic measures "&&" as one "&" and a single "&" as nothing, matching what
    // paintEvent() draws.
    const QRect bounds = metrics.boundingRect(QRect(), Qt::TextShowMnemonic, m_caption);
    resize(bounds.width(), metrics.height());
}

int TextLabel::textFlags() const
{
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
    QWidget *control = focusControl();
    // Returns false, and moves no focus, when there is no buddy or it is disabled or hidden.
    if (!control || !control->isEnabled() || !control->isVisible())
        return false;
    control->setFocus(Qt::ShortcutFocusReason);
    return true;
}

void TextLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(toQColor(m_fontColor));
    painter.drawText(rect(), textFlags(), m_caption);
    if (m_kind == Kind::Link && hasFocus()) {
        // The same flags give the area the caption occupies. The rectangle widens one pixel to the
        // left and is cut to the widget, so its dotted outline stays inside.
        const QRect text = painter.boundingRect(rect(), textFlags(), m_caption);
        painter.setPen(QPen(toQColor(m_fontColor), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(text.adjusted(-1, 0, 0, -1).intersected(rect().adjusted(0, 0, -1, -1)));
    }
}

void TextLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void TextLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The press state is cleared on every release. A click needs both the press and the release on
    // the left button, with the release inside the label.
    const bool wasPressed = std::exchange(m_pressed, false);
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void TextLabel::keyPressEvent(QKeyEvent *event)
{
    const bool activates = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    // Only the keypad modifier may be held, and auto-repeats are ignored, so holding the key emits
    // one click.
    if (m_kind == Kind::Link && activates && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat()) {
        click();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TextLabel::focusInEvent(QFocusEvent *event)
{
    QLabel::focusInEvent(event);
    update();
}

void TextLabel::focusOutEvent(QFocusEvent *event)
{
    QLabel::focusOutEvent(event);
    update();
}

} // namespace Platform
