#pragma once

#include "platform/Colors.h"

#include <cstdint>
#include <stdexcept>

// The ticker's colour rules, kept apart from the widget so they can be checked directly.

// The range error of the ticker's colour ramp.
class ERangeError final : public std::range_error
{
public:
    using std::range_error::range_error;
};

// Step ColorIndex (1 to ColorCount) of a ramp of ColorCount steps from FromColor to
// ToColor, as an explicit colour. Step 1 is FromColor and step ColorCount is ToColor,
// each channel rounded with MulDiv. A one-step ramp gives FromColor.
// Throws ERangeError when ColorIndex is below 1 or above ColorCount.
Platform::ColorValue FadeColor(Platform::ColorValue FromColor, Platform::ColorValue ToColor,
                               std::int32_t ColorIndex, std::int32_t ColorCount);

// The colour the text is drawn in on the band and left out when the band is laid over
// the ramps: green, or red when the font or the band colour is green. Blue replaces a
// key that the band itself would show, so the band never becomes see-through.
Platform::ColorValue TextKeyColor(Platform::ColorValue FontColor, Platform::ColorValue BackgroundColor);
