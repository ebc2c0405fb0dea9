#pragma once

#include <QRgb>

// One row of the ticker's ramp columns: the text strip laid over the colour ramp.
// Each output pixel is the strip's pixel, except that where the strip holds the key
// colour the ramp shows through. The three rows are count pixels long; out may not
// overlap the others.
void composeEdgeColumns(const QRgb *strip, const QRgb *ramp, QRgb *out, int count, QRgb key);
