#pragma once

#include <QColor>
#include <cstdint>

namespace Platform {

// A colour value as the forms store it: 0x00BBGGRR names an explicit colour,
// 0x80000000 + n names system colour n.
using ColorValue = std::uint32_t;

inline constexpr ColorValue clBlack = 0x000000;
inline constexpr ColorValue clWhite = 0xFFFFFF;
inline constexpr ColorValue clRed = 0x0000FF;
inline constexpr ColorValue clGreen = 0x008000;
inline constexpr ColorValue clAqua = 0xFFFF00;
inline constexpr ColorValue clSilver = 0xC0C0C0;
inline constexpr ColorValue clNavyBackground = 7864320; // 0x780000, the program's background
inline constexpr ColorValue clSystemBase = 0x80000000;
inline constexpr ColorValue clHighlight = clSystemBase + 13;
inline constexpr ColorValue clHighlightText = clSystemBase + 14;
inline constexpr ColorValue clBtnFace = clSystemBase + 15;
inline constexpr ColorValue clBtnShadow = clSystemBase + 16;
inline constexpr ColorValue clGrayText = clSystemBase + 17;
inline constexpr ColorValue clBtnHighlight = clSystemBase + 20;
inline constexpr ColorValue cl3DDkShadow = clSystemBase + 21;
inline constexpr ColorValue cl3DLight = clSystemBase + 22;
inline constexpr ColorValue clWindow = clSystemBase + 5;
inline constexpr ColorValue clWindowText = clSystemBase + 8;

constexpr bool isSystemColor(ColorValue value) { return (value & clSystemBase) != 0; }

// The explicit colour value 0x00BBGGRR of r, g, b.
constexpr ColorValue rgbValue(int r, int g, int b)
{
    return ColorValue(r & 0xFF) | ColorValue(g & 0xFF) << 8 | ColorValue(b & 0xFF) << 16;
}

// Resolves a colour value to red, green and blue; system colours come from the
// application palette, which stands in for the desktop's colour table.
QColor toQColor(ColorValue value);

// The explicit colour value of a resolved colour.
ColorValue fromQColor(const QColor &color);

} // namespace Platform
