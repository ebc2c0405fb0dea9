#include "controls/FadeColor.h"

#include "platform/WinMath.h"

#include <string>

namespace {

constexpr Platform::ColorValue clBlue = 0xFF0000;

std::int32_t fadeChannel(int from, int to, std::int32_t index, std::int32_t count)
{
    // A one-step ramp has no span to divide; its only step is the band colour, so the
    // outermost column still hides the text as it does for wider ramps.
    if (count == 1)
        return from;
    return (from + Platform::mulDiv(index - 1, to - from, count - 1)) & 0xFF;
}

} // namespace

Platform::ColorValue FadeColor(Platform::ColorValue FromColor, Platform::ColorValue ToColor,
                               std::int32_t ColorIndex, std::int32_t ColorCount)
{
    if (ColorIndex < 1 || ColorIndex > ColorCount)
        throw ERangeError("ColorIndex can't be less than 1 or greater than " + std::to_string(ColorCount));

    const QColor from = Platform::toQColor(FromColor);
    const QColor to = Platform::toQColor(ToColor);
    return Platform::rgbValue(fadeChannel(from.red(), to.red(), ColorIndex, ColorCount),
                              fadeChannel(from.green(), to.green(), ColorIndex, ColorCount),
                              fadeChannel(from.blue(), to.blue(), ColorIndex, ColorCount));
}

Platform::ColorValue TextKeyColor(Platform::ColorValue FontColor, Platform::ColorValue BackgroundColor)
{
    const Platform::ColorValue key =
        (FontColor == Platform::clGreen || BackgroundColor == Platform::clGreen) ? Platform::clRed
                                                                                 : Platform::clGreen;
    // A green font on a red band (or a system band colour that resolves to the key)
    // would make every band pixel see-through; blue is then neither band nor key.
    if (Platform::fromQColor(Platform::toQColor(BackgroundColor)) == key)
        return clBlue;
    return key;
}
