#pragma once

#include <QImage>
#include <QRgb>
#include <QString>

// What the viewer's screens must show, checked on screenshots of a 24-bit display:
// the colours and places the design gives, never a picture saved from a run.
namespace ScreenChecks {

inline constexpr QRgb Navy = 0xFF000078; // the program's background, 7864320
inline constexpr int NavBar = 33;
inline constexpr int HeadingBand = 129;
inline constexpr int HeadingLabel = 93; // the order's name; "ALBO 2005" below it

// Empty when the home pane's heading stands in its band: white text blended only
// into the navy, the order's name and "ALBO 2005" each centred; otherwise what is
// wrong with it.
QString headingProblem(const QImage &shot);

// Empty when a crop of the ticker band shows the band colour and, on the glyphs,
// the font colour or the ramp colour of their column near either edge, with text
// in view; otherwise what is wrong with it.
QString tickerProblem(const QImage &band);

// How far a crop is from a picture stretched over it: the mean difference of the
// colour channels, 0 (alike) to 1.
double pictureDistance(const QImage &crop, const QImage &picture);

} // namespace ScreenChecks
