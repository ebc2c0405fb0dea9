#pragma once

#include "platform/Accelerators.h"
#include "platform/Colors.h"

#include <QWidget>

namespace Platform {

// A caption drawn on its parent's background: horizontal alignment, vertical
// placement, optional word wrap, an ampersand accelerator that moves the focus to
// a control of its own, and a click over its whole area.
class TextLabel final : public QWidget, public AcceleratorTarget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextLabel)

public:
    enum class Placement { Top, Center, Bottom };

    explicit TextLabel(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }

    void setFontColor(ColorValue color);
    void setAlignment(Qt::Alignment horizontal);
    void setPlacement(Placement placement);
    void setWordWrap(bool wrap);

    // Sizes the label to its caption on one line.
    void fitToCaption();

    void setFocusControl(QWidget *control) { m_focusControl = control; }
    QWidget *focusControl() const { return m_focusControl; }

    QChar acceleratorLetter() const override;
    bool triggerAccelerator() override;

    // The flags the caption is drawn with.
    int textFlags() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_caption;
    ColorValue m_fontColor = clWindowText;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    Placement m_placement = Placement::Top;
    bool m_wordWrap = false;
    bool m_pressed = false;
    QWidget *m_focusControl = nullptr;
};

} // namespace Platform
