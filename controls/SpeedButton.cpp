/*
 * A flat button that paints itself and never takes the focus. Hovering or pressing an enabled
 * button draws a raised or sunken edge. The glyph and caption are then centred together as one
 * block. setGlyphs splits a two-glyph strip into normal and disabled pixmaps, and enter and leave
 * events repaint so the edge follows the mouse. The accelerator letter comes from the caption, and
 * triggering it clicks the button.
 */
#include "controls/SpeedButton.h"

#include "platform/Canvas.h"
#include "platform/Text.h"

#include <QBitmap>
#include <QPainter>

namespace Platform {

namespace {
constexpr int GlyphSpacing = 4; // between the glyph and the caption
}

SpeedButton::SpeedButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void SpeedButton::setCaption(const QString &caption)
{
    setText(caption);
    // The accelerator goes through the window's own accelerator search, not a
    // shortcut of the button's, so that plain letters follow the same rules.
    setShortcut(QKeySequence());
    update();
}

void SpeedButton::setFontColor(ColorValue color)
{
    m_fontColor = color;
    update();
}

void SpeedButton::setHint(const QString &hint, bool showHint)
{
    m_hint = hint;
    setToolTip(showHint ? hint : QString());
}

void SpeedButton::setGlyphs(const QPixmap &strip)
{
    if (strip.isNull()) {
        m_glyph = m_disabledGlyph = QPixmap();
        return;
    }
    const QImage image = strip.toImage();
    // The strip's bottom-left pixel sets the colour that the mask makes transparent in both
    // halves.
    const QColor transparent = image.pixelColor(0, image.height() - 1);
    QPixmap masked = strip;
    masked.setMask(strip.createMaskFromColor(transparent));
    // Each glyph is half the strip's width rounded down; a 33-pixel strip gives columns 0..15 and
    // 16..31.
    const int w = strip.width() / 2;
    m_glyph = masked.copy(0, 0, w, strip.height());
    m_disabledGlyph = masked.copy(w, 0, w, strip.height());
    update();
}

QChar SpeedButton::acceleratorLetter() const
{
    return mnemonicLetter(text());
}

bool SpeedButton::triggerAccelerator()
{
    click();
    return true;
}

void SpeedButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void SpeedButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

void SpeedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool down = isDown();
    // A disabled button shows no edge even while hovered or held down.
    if (isEnabled() && (down || underMouse())) {
        // Raised under the mouse, sunken while pressed.
        const QColor light = toQColor(clBtnHighlight);
        const QColor dark = toQColor(clBtnShadow);
        drawEdge(painter, rect(), down ? dark : light, down ? light : dark);
    }

    const QPixmap &glyph = isEnabled() ? m_glyph : m_disabledGlyph;
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(QString(text()).remove(u'&'));
    // The spacing counts only when there is both a glyph and a caption.
    const int glyphWidth = glyph.isNull() ? 0 : glyph.width() + (text().isEmpty() ? 0 : GlyphSpacing);
    const int offset = down ? 1 : 0;
    // Width 100, a 16-pixel glyph plus 4 spacing and a 40-pixel caption give x = 20; a press
    // shifts everything one pixel right and down.
    int x = (width() - glyphWidth - textWidth) / 2 + offset;
    if (!glyph.isNull()) {
        painter.drawPixmap(x, (height() - glyph.height()) / 2 + offset, glyph);
        x += glyphWidth;
    }
    painter.setFont(font());
    painter.setPen(isEnabled() ? toQColor(m_fontColor) : toQColor(clGrayText));
    painter.drawText(QRect(x, offset, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                     text());
}

} // namespace Platform
