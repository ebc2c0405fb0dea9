#pragma once

#include "platform/Accelerators.h"
#include "platform/Colors.h"

#include <QAbstractButton>
#include <QPixmap>

namespace Platform {

// A flat button that never takes the focus: no frame until the mouse is over it,
// a caption whose ampersand marks its accelerator, an optional glyph with a
// picture for the disabled state, and a hint shown as a tooltip when asked to.
class SpeedButton final : public QAbstractButton, public AcceleratorTarget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpeedButton)

public:
    explicit SpeedButton(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const { return text(); }

    void setFontColor(ColorValue color);

    // The hint is shown as a tooltip only while showHint is on.
    void setHint(const QString &hint, bool showHint);
    QString hint() const { return m_hint; }

    // A strip of two equal glyphs side by side, normal then disabled; pixels of the
    // strip's bottom-left colour are drawn transparent.
    void setGlyphs(const QPixmap &strip);

    QChar acceleratorLetter() const override;
    bool triggerAccelerator() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_hint;
    QPixmap m_glyph;
    QPixmap m_disabledGlyph;
    ColorValue m_fontColor = clWindowText;
};

} // namespace Platform
