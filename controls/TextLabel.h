#pragma once

#include "platform/Accelerators.h"
#include "platform/Colors.h"

#include <QLabel>

namespace Platform {

// A caption drawn on its parent's background: horizontal alignment, vertical
// placement, optional word wrap, an ampersand accelerator that moves the focus to
// a control of its own, and a click over its whole area.
//
// It is a QLabel only so that the control it names is labelled by it for screen
// readers (the buddy). It draws its caption itself; QLabel's text holds the caption
// as it reads, every ampersand doubled, so QLabel adds no shortcut of its own.
class TextLabel final : public QLabel, public AcceleratorTarget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextLabel)

public:
    enum class Placement { Top, Center, Bottom };
    // What the caption is to a reader; a link also takes the focus from Tab, acts
    // on Enter or Space and shows a dotted focus rectangle while it has the focus.
    enum class Kind { Caption, Heading, Link };

    explicit TextLabel(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }

    void setFontColor(ColorValue color);
    void setAlignment(Qt::Alignment horizontal);
    void setPlacement(Placement placement);
    void setWordWrap(bool wrap);

    // Sizes the label to its caption on one line.
    void fitToCaption();

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);

    // The control the accelerator focuses, and which this label names.
    void setFocusControl(QWidget *control) { setBuddy(control); }
    QWidget *focusControl() const { return buddy(); }

    // Acts as a click over the label does.
    void click() { emit clicked(); }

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
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString m_caption;
    ColorValue m_fontColor = clWindowText;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    Placement m_placement = Placement::Top;
    bool m_wordWrap = false;
    Kind m_kind = Kind::Caption;
    bool m_pressed = false;
};

} // namespace Platform
