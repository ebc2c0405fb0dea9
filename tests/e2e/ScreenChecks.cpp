/*
 * Pixel checks on screenshots of the viewer's home pane, register grid, document pages and picture
 * show, built from exact colours and the header's layout constants. The heading, ticker and
 * document checks return an empty string on success, or else a message naming the first bad pixel
 * or measure. The other checks return booleans, boxes or distances. headingProblem leans on the
 * whiteIn and centredTextProblem helpers. showsPicture weighs a crop against every KnownPictures
 * image through pictureDistance.
 */
#include "ScreenChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ScreenChecks {

namespace {

// Compared with ==, so only fully white opaque pixels count as ink.
constexpr QRgb White = 0xFFFFFFFF;
constexpr int EdgeFadeWidth = 15;
// Well below the difference between any two of the known pictures, well above what
// stretching and the transition's last frame leave.
constexpr double SamePicture = 0.08;

QImage knownPicture(const char *name)
{
    return QImage(QStringLiteral(VELMORA_SOURCE_DIR "/editions/demo/pictures/") + QLatin1String(name));
}

// Whether c lies on the line from navy to white, as antialiased white text on navy does.
bool isWhiteOnNavy(QRgb c)
{
    if (qRed(c) != qGreen(c))
        return false;
    // Along the line red equals green and blue rises from 120 to 255 as red goes from 0 to 255:
    // red 128 expects blue 120 + 128·135/255 ≈ 187.8, so blue 186 to 189 passes.
    const double blue = 120.0 + qRed(c) * 135.0 / 255.0;
    return std::abs(qBlue(c) - blue) <= 2.0;
}

// The colour of glyph pixels in column x of a band `width` wide: white, ramping down
// to navy over the outermost columns on both sides, as designed (the ramp's own test
// holds the same table).
QRgb glyphColour(int x, int width)
{
    static constexpr QRgb Ramp[EdgeFadeWidth] = {
        qRgb(0, 0, 120),     qRgb(18, 18, 130),   qRgb(36, 36, 139),   qRgb(55, 55, 149),   qRgb(73, 73, 159),
        qRgb(91, 91, 168),   qRgb(109, 109, 178), qRgb(128, 128, 188), qRgb(146, 146, 197), qRgb(164, 164, 207),
        qRgb(182, 182, 216), qRgb(200, 200, 226), qRgb(219, 219, 236), qRgb(237, 237, 245), qRgb(255, 255, 255)};
    // step is the distance to the nearer edge: in a band 100 wide, x 3 and x 96 both give Ramp[3],
    // and from step 14 inwards glyphs are plain white.
    const int step = std::min(x, width - 1 - x);
    return step >= EdgeFadeWidth - 1 ? White : Ramp[step];
}

struct Ink
{
    int white = 0;
    int left = -1;
    int right = -1;
};

// The white pixels of rows [top, bottom) and how far they spread.
Ink whiteIn(const QImage &shot, int top, int bottom)
{
    Ink ink;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) != White)
                continue;
            ++ink.white;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

QString centredTextProblem(const Ink &ink, int width, int minimum, const char *what)
{
    // Too little ink is reported before centring, since left and right stay -1 when no white pixel
    // was seen.
    if (ink.white < minimum)
        return QStringLiteral("%1: %2 white pixels, not %3 or more").arg(QLatin1String(what)).arg(ink.white).arg(minimum);
    // Twice the offset of the ink's centre from the shot's centre: on a 1024-wide shot, ink from
    // 300 to 723 gives 0, and the limit of 6 lets the centre drift by 3 pixels.
    const int offCentre = (ink.left + ink.right) - (width - 1);
    if (std::abs(offCentre) > 6)
        return QStringLiteral("%1 is not centred: white from x %2 to %3").arg(QLatin1String(what)).arg(ink.left).arg(ink.right);
    return {};
}

} // namespace

bool isNavy(QRgb c)
{
    return qRed(c) < 16 && qGreen(c) < 16 && qBlue(c) > 100 && qBlue(c) < 140;
}

double navyShare(const QImage &crop)
{
    if (crop.isNull())
        return 0.0;
    qint64 navy = 0;
    for (int y = 0; y < crop.height(); ++y)
        for (int x = 0; x < crop.width(); ++x)
            navy += isNavy(crop.pixel(x, y));
    return double(navy) / (double(crop.width()) * crop.height());
}

bool isAqua(QRgb c)
{
    return qRed(c) < 40 && qGreen(c) > 215 && qBlue(c) > 215;
}

QRect linkBox(const QImage &shot)
{
    return linkBox(shot, QRect(0, NavBar, shot.width(), shot.height() - NavBar));
}

QRect linkBox(const QImage &shot, const QRect &area)
{
    // Clipping the area to the shot keeps pixel() inside the image; a null box means no aqua was
    // found.
    const QRect within = area & shot.rect();
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (isAqua(shot.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QRect firstLinkBox(const QImage &shot)
{
    constexpr int AllowedGap = 2;
    QRect box;
    int gap = 0;
    // Empty rows before the first aqua row do not count; a third empty row after it ends the scan,
    // so a gap of one or two rows is bridged.
    for (int y = NavBar; y < shot.height() && gap <= AllowedGap; ++y) {
        QRect row;
        for (int x = 0; x < shot.width(); ++x) {
            if (isAqua(shot.pixel(x, y)))
                row |= QRect(x, y, 1, 1);
        }
        box |= row;
        gap = row.isNull() ? (box.isNull() ? 0 : gap + 1) : 0;
    }
    return box;
}

QString headingProblem(const QImage &shot)
{
    if (shot.isNull())
        return QStringLiteral("no screenshot");
    const int w = shot.width();
    const int top = NavBar;
    const int bottom = NavBar + HeadingBand;
    if (shot.height() < bottom)
        return QStringLiteral("a screenshot of %1 x %2").arg(w).arg(shot.height());
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb c = shot.pixel(x, y);
            if (!isWhiteOnNavy(c))
                return QStringLiteral("colour %1 at (%2,%3) in the heading band")
                    .arg(QString::number(c & 0xFFFFFF, 16))
                    .arg(x)
                    .arg(y);
        }
    }
    // Points 2 pixels in from the band's four corners must be exact navy, which catches a band
    // filled with white that passed the check above.
    for (const int y : {top + 2, bottom - 2})
        for (const int x : {2, w - 3})
            if (shot.pixel(x, y) != Navy)
                return QStringLiteral("the heading band is not navy at (%1,%2)").arg(x).arg(y);
    const Ink name = whiteIn(shot, top, top + HeadingLabel);
    QString problem = centredTextProblem(name, w, 300, "the order's name");
    if (!problem.isEmpty())
        return problem;
    // The name must span more than half the width, and "ALBO 2005" below it no more than half.
    if (name.right - name.left < w / 2)
        return QStringLiteral("the order's name is only %1 pixels wide").arg(name.right - name.left + 1);
    const Ink albo = whiteIn(shot, top + HeadingLabel, bottom);
    problem = centredTextProblem(albo, w, 80, "\"ALBO 2005\"");
    if (!problem.isEmpty())
        return problem;
    if (albo.right - albo.left > w / 2)
        return QStringLiteral("\"ALBO 2005\" is %1 pixels wide").arg(albo.right - albo.left + 1);
    return {};
}

QString tickerProblem(const QImage &band)
{
    if (band.isNull())
        return QStringLiteral("no screenshot");
    int glyphs = 0;
    for (int y = 0; y < band.height(); ++y) {
        for (int x = 0; x < band.width(); ++x) {
            const QRgb c = band.pixel(x, y);
            if (c == Navy)
                continue;
            // Every pixel that is not navy must equal the exact colour for its column, so any
            // blending other than the designed ramp fails.
            if (c != glyphColour(x, band.width()))
                return QStringLiteral("colour %1 at (%2,%3) of the ticker band")
                    .arg(QString::number(c & 0xFFFFFF, 16))
                    .arg(x)
                    .arg(y);
            ++glyphs;
        }
    }
    if (glyphs < 20)
        return QStringLiteral("the ticker shows no text (%1 glyph pixels)").arg(glyphs);
    return {};
}

bool rowHasText(const QImage &shot, int row)
{
    // GridTop is 70, so row 1 gives top 97; rows 97 to 116 of the name column, x 42 to 241, are
    // searched for a grey level below 100.
    const int top = GridTop + row * RowPitch + 2;
    if (shot.isNull() || shot.height() < top + 20)
        return false;
    for (int y = top; y < top + 20; ++y)
        for (int x = NameColumn.left(); x < NameColumn.left() + NameColumn.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 100)
                return true;
    return false;
}

bool showsRegister(const QImage &shot)
{
    if (shot.isNull())
        return false;
    // The point (600, 146) lies in row 3, since 146 = 70 + 3·25 + 1, and must be near white.
    const QRgb c = shot.pixel(600, GridTop + 3 * RowPitch + 1);
    return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240 && rowHasText(shot, 1);
}

QString documentPageProblem(const QImage &shot)
{
    if (shot.isNull())
        return QStringLiteral("no screenshot");
    // The test is inverted: a heading that still passes means the home pane is in front.
    if (headingProblem(shot).isEmpty())
        return QStringLiteral("the home pane's heading is still there");
    // The link's underlined address, far wider than any stray pixel of a photo.
    const QRect link = linkBox(shot);
    if (link.width() <= 20)
        return QStringLiteral("no aqua link on the page (aqua spans %1 pixels)").arg(link.width());
    return {};
}

double pictureDistance(const QImage &crop, const QImage &picture)
{
    if (crop.isNull() || picture.isNull())
        return 1.0;
    // The picture is stretched to the crop's exact size, ignoring aspect, so the pixels pair one
    // to one.
    const QImage stretched = picture.scaled(crop.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
    const QImage shown = crop.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = stretched.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    }
    // Divided by the largest possible difference: a navy crop against a white picture differs by
    // 255, 255 and 135 per pixel, giving 645 / 765 ≈ 0.84.
    return sum / (3.0 * 255.0 * shown.width() * shown.height());
}

KnownPictures::KnownPictures()
    : logo(knownPicture("logo.jpg"))
    , first(knownPicture("foto1.jpg"))
    , second(knownPicture("foto2.jpg"))
    , none(1, 1, QImage::Format_RGB32)
{
    // pictureDistance stretches this single navy pixel to a plain navy crop of any size.
    none.fill(Navy);
}

bool showsPicture(const QImage &crop, const QImage &picture, const KnownPictures &known)
{
    const double distance = pictureDistance(crop, picture);
    if (distance >= SamePicture)
        return false;
    // Each other known image, told apart by cacheKey, must be strictly farther than the chosen
    // one; a tie fails.
    for (const QImage *other : {&known.logo, &known.first, &known.second, &known.none})
        if (other->cacheKey() != picture.cacheKey() && pictureDistance(crop, *other) <= distance)
            return false;
    return true;
}

QString pictureDistances(const QImage &crop, const KnownPictures &known)
{
    // Three decimals are enough to compare against SamePicture's 0.08.
    return QStringLiteral("distance to the logo %1, photo 1 %2, photo 2 %3, plain navy %4")
        .arg(pictureDistance(crop, known.logo), 0, 'f', 3)
        .arg(pictureDistance(crop, known.first), 0, 'f', 3)
        .arg(pictureDistance(crop, known.second), 0, 'f', 3)
        .arg(pictureDistance(crop, known.none), 0, 'f', 3);
}

} // namespace ScreenChecks
