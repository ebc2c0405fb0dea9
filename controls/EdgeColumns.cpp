#include "controls/EdgeColumns.h"

void composeEdgeColumns(const QRgb *strip, const QRgb *ramp, QRgb *out, int count, QRgb key)
{
    // Both pixels are read whatever the strip holds, so that the compiler can pick
    // without a branch and vectorise the loop: a tick then costs what it did with
    // hand-written SSE2.
    for (int x = 0; x < count; ++x) {
        const QRgb pixel = strip[x];
        const QRgb under = ramp[x];
        out[x] = pixel == key ? under : pixel;
    }
}
