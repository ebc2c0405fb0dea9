#pragma once

#include "platform/AlignLayout.h"
#include "platform/Colors.h"

#include <QWidget>

#include <optional>

namespace Platform {

enum class Bevel { None, Raised, Lowered };

// A plain container: optional outer and inner one-pixel bevels, an inner border,
// and its own background colour or, by default, its parent's. Children placed
// with setAlign() are laid out inside the bevels and the border.
class Panel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Panel)

public:
    explicit Panel(QWidget *parent = nullptr);

    void setBevels(Bevel outer, Bevel inner);
    Bevel bevelOuter() const { return m_outer; }
    Bevel bevelInner() const { return m_inner; }

    void setBorderWidth(int width);
    int borderWidth() const { return m_borderWidth; }

    // An explicit colour of its own; without one the parent's shows through.
    void setColor(ColorValue color);

signals:
    // The panel's size has changed, after its children were laid out anew.
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateMargins();

    Bevel m_outer = Bevel::None;
    Bevel m_inner = Bevel::None;
    int m_borderWidth = 0;
    std::optional<ColorValue> m_color;
};

} // namespace Platform
