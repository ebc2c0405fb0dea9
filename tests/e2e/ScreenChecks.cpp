#include "ScreenChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ScreenChecks {

namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr int EdgeFadeWidth = 15;

// Whether c lies on the line from navy to white, as antialiased white text on navy does.
bool isWhiteOnNavy(QRgb c)
{
    if (qRed(c) != qGreen(c))
        return false;
    const double blue = 120.0 + qRed(c) * 135.0 / 255.0;
    return std::abs(qBlue(c) - blue) <= 2.0;
}

// Windows' MulDiv: the product divided, rounded to nearest, halves away from zero.
int mulDiv(int a, int b, int c)
{
    return int(std::lround(double(a) * b / c));
}

// The colour of glyph pixels in column x of a band `width` wide: white, ramping down
// to navy over the outermost columns on both sides.
QRgb glyphColour(int x, int width)
{
    const int step = std::min(x, width - 1 - x);
    if (step >= EdgeFadeWidth - 1)
        return White;
    return qRgb(mulDiv(step, 255, EdgeFadeWidth - 1), mulDiv(step, 255, EdgeFadeWidth - 1),
                120 + mulDiv(step, 255 - 120, EdgeFadeWidth - 1));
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
    if (ink.white < minimum)
        return QStringLiteral("%1: %2 white pixels, not %3 or more").arg(QLatin1String(what)).arg(ink.white).arg(minimum);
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
    QRect box;
    for (int y = NavBar; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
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
    for (const int y : {top + 2, bottom - 2})
        for (const int x : {2, w - 3})
            if (shot.pixel(x, y) != Navy)
                return QStringLiteral("the heading band is not navy at (%1,%2)").arg(x).arg(y);
    const Ink name = whiteIn(shot, top, top + HeadingLabel);
    QString problem = centredTextProblem(name, w, 300, "the order's name");
    if (!problem.isEmpty())
        return problem;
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

double pictureDistance(const QImage &crop, const QImage &picture)
{
    if (crop.isNull() || picture.isNull())
        return 1.0;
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
    return sum / (3.0 * 255.0 * shown.width() * shown.height());
}

} // namespace ScreenChecks
