/*
 * Reads the primary screen's geometry and logical dots per inch, falling back to an empty
 * rectangle and 96 when there is no screen. Point sizes are converted to pixels from that density.
 */
#include "platform/Screen.h"

#include "platform/WinMath.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace Platform {

namespace {
constexpr int DesignPixelsPerInch = 96;
}

QSize screenSize()
{
    return screenGeometry().size();
}

QRect screenGeometry()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

bool compositorPlacesWindows()
{
    // A prefix test also matches platform names that carry a suffix after "wayland".
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

int pixelsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The logical density is rounded to whole pixels per inch, for example 120.4 becomes 120.
    return screen ? int(std::lround(screen->logicalDotsPerInchY())) : DesignPixelsPerInch;
}

int pointsToPixels(int points)
{
    // There are 72 points to the inch. Example: 12 points at 96 pixels per inch gives 12 × 96 / 72
    // = 16 pixels.
    return mulDiv(points, pixelsPerInch(), 72);
}

} // namespace Platform
