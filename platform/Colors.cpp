#include "platform/Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace Platform {

namespace {

QColor systemColor(int index)
{
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 5: // window
        return palette.color(QPalette::Active, QPalette::Base);
    case 8: // window text
        return palette.color(QPalette::Active, QPalette::Text);
    case 13: // highlight
        return palette.color(QPalette::Active, QPalette::Highlight);
    case 14: // highlight text
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case 15: // button face
        return palette.color(QPalette::Active, QPalette::Button);
    case 17: // grey text
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return palette.color(QPalette::Active, QPalette::ButtonText);
    case 16: // button shadow
        return palette.color(QPalette::Active, QPalette::Dark);
    case 20: // button highlight
        return palette.color(QPalette::Active, QPalette::Light);
    case 21: // 3-D dark shadow, the inner line of a sunken edge at top and left
        return palette.color(QPalette::Active, QPalette::Shadow);
    case 22: // 3-D light, the inner line of a sunken edge at bottom and right
        return palette.color(QPalette::Active, QPalette::Midlight);
    default:
        return palette.color(QPalette::Active, QPalette::Window);
    }
}

} // namespace

QColor toQColor(ColorValue value)
{
    if (isSystemColor(value))
        return systemColor(int(value & 0xFF));
    return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

ColorValue fromQColor(const QColor &color)
{
    return rgbValue(color.red(), color.green(), color.blue());
}

} // namespace Platform
