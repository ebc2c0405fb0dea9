#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

#include <cmath>

// What the viewer's screens must show, checked on screenshots of a 24-bit display:
// the colours and places the design gives, never a picture saved from a run.
namespace ScreenChecks {

inline constexpr QRgb Navy = 0xFF000078; // the program's background, 7864320
inline constexpr int NavBar = 33;
inline constexpr int SearchBar = 36; // the register pane's, below the navigation bar
inline constexpr int HeadingBand = 129;
inline constexpr int HeadingLabel = 93; // the order's name; "ALBO 2005" below it
inline constexpr int MiddleBand = 253; // the home pane's show and links, below the heading

// The register pane's grid: rows 24 pixels high and a grid line, the first inside the
// grid's one-pixel border; row 0 is the header.
inline constexpr int RowPitch = 25;
inline constexpr int GridTop = NavBar + SearchBar + 1;
inline constexpr QRect NameColumn(42, 0, 200, 0);

// Grid row `row` across a screen this wide.
inline QRect gridRow(int screenWidth, int row)
{
    return QRect(0, GridTop + row * RowPitch, screenWidth, RowPitch);
}

// Where the credits ticker runs on a screen of the given size.
inline QRect tickerBand(QSize screen)
{
    return QRect(15, screen.height() - 50, screen.width() - 30, 19);
}

// The navigation bar's buttons on a screen this wide, by index: Principale, Albo,
// Dettagli, Uscita.
inline QRect navButton(int screenWidth, int index)
{
    const int stripLeft = int(std::lround(324.0 * screenWidth / 647)) - 151;
    return QRect(stripLeft + index * 75, 3, 75, 25);
}

// The middle of the navigation bar's "Principale" button on a screen this wide.
inline QPoint principaleButton(int screenWidth)
{
    return navButton(screenWidth, 0).center();
}

// The home pane's ten document links on a screen of the given size, by index: the
// left column from the top (0 to 4), then the right one.
inline QRect homeLink(QSize screen, int index)
{
    const int column = screen.width() / 3;
    const int left = index < 5 ? 4 : screen.width() - column + 4;
    return QRect(left, NavBar + HeadingBand + 4 + 40 * (index % 5), column - 8, 40);
}

// The home pane's picture show on a screen of the given size, between the link columns.
inline QRect showArea(QSize screen)
{
    return QRect(screen.width() / 3, NavBar + HeadingBand, screen.width() - 2 * (screen.width() / 3), MiddleBand);
}

// Whether c is the navy background, with some slack for screenshots that pass
// through a compositor's conversions.
bool isNavy(QRgb c);

// Whether c is a document page's link colour, aqua.
bool isAqua(QRgb c);

// The box around the aqua pixels below the navigation bar: a document page's one link.
QRect linkBox(const QImage &shot);
// The box around the aqua pixels within area of the shot.
QRect linkBox(const QImage &shot, const QRect &area);

// The box around the topmost link below the navigation bar on a page with several:
// the aqua pixels of the first run of rows that holds any, a row or two of gap allowed.
QRect firstLinkBox(const QImage &shot);

// Share of navy pixels in a crop, 0 to 1; 0 for a missing one.
double navyShare(const QImage &crop);

// Empty when the home pane's heading stands in its band: white text blended only
// into the navy, the order's name and "ALBO 2005" each centred; otherwise what is
// wrong with it.
QString headingProblem(const QImage &shot);

// Empty when a crop of the ticker band shows the band colour and, on the glyphs,
// the font colour or the ramp colour of their column near either edge, with text
// in view; otherwise what is wrong with it.
QString tickerProblem(const QImage &band);

// Whether grid row `row` shows dark text in the name column.
bool rowHasText(const QImage &shot, int row);

// Whether the register pane is in front, its rows on white with text in the first.
bool showsRegister(const QImage &shot);

// Empty when a document page is in front: the home pane's heading is gone and the
// page shows its aqua link; otherwise what is wrong.
QString documentPageProblem(const QImage &shot);

// How far a crop is from a picture stretched over it: the mean difference of the
// colour channels, 0 (alike) to 1.
double pictureDistance(const QImage &crop, const QImage &picture);

// The pictures the slideshow may show, as the program's sources hold them: the logo
// it starts with, then the two photos; and the show with no picture, plain navy.
struct KnownPictures
{
    KnownPictures();
    bool complete() const { return !logo.isNull() && !first.isNull() && !second.isNull(); }

    QImage logo;
    QImage first;
    QImage second;
    QImage none;
};

// Whether crop shows picture, and no other known picture, nor plain navy, comes as
// close: the logo is mostly navy.
bool showsPicture(const QImage &crop, const QImage &picture, const KnownPictures &known);
// The crop's distance to each known picture, for a failure's message.
QString pictureDistances(const QImage &crop, const KnownPictures &known);

} // namespace ScreenChecks
