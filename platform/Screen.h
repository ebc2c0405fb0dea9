#pragma once

#include <QSize>

namespace Platform {

// The primary screen's size in pixels, as the layouts read it.
QSize screenSize();

// Logical pixels per inch of the primary screen (96 on a standard desktop).
int pixelsPerInch();

// The character height in pixels of a font of the given point size on that screen.
int pointsToPixels(int points);

} // namespace Platform
