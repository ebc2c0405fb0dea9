#pragma once

#include <QRect>
#include <QSize>

namespace Platform {

// The primary screen's size in pixels, as the layouts read it.
QSize screenSize();

// The primary screen's place and size on the desktop.
QRect screenGeometry();

// Whether the platform's compositor, not the program, sets where a window stands
// and how large it is (Wayland): a size the program asks for there must agree with
// the state the compositor gave the window.
bool compositorPlacesWindows();

// Logical pixels per inch of the primary screen (96 on a standard desktop).
int pixelsPerInch();

// The character height in pixels of a font of the given point size on that screen.
int pointsToPixels(int points);

} // namespace Platform
