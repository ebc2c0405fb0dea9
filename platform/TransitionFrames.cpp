/*
 * Builds the frames of a picture transition in which the new picture squeezes in from the left
 * over the old one. transitionPercents gives each frame's share of the width, bandWidth turns that
 * share into pixels, and each frame shows the new picture squeezed into that band with the old
 * image to its right. composeFrame scales the picture afresh for every frame. squeezeLevels
 * instead prepares width-halved copies once, and squeezeInto samples columns from the nearest one.
 * frameRect places a frame in its control, and frameWait times the wait after it.
 */
#include "platform/TransitionFrames.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace Platform {

QList<int> transitionPercents(int style, int step)
{
    // Any other style shows the new picture at once, in a single full frame.
    if (style != SqueezeInFromLeft)
        return {100};
    step = std::clamp(step, 1, 100);
    QList<int> percents;
    percents.reserve(100 / step + 1);
    // With step 30 the list is 30, 60, 90, 100. A step of 0 is raised to 1, giving 1 to 99 and
    // then 100, so the last frame always shows the whole picture.
    for (int percent = step; percent < 100; percent += step)
        percents.append(percent);
    percents.append(100);
    return percents;
}

int bandWidth(int percent, int pictureWidth)
{
    // The value is widened to 64 bits before multiplying, so a large width cannot overflow. The
    // result rounds down: 50% of 641 gives 320.
    return int(qint64(std::clamp(percent, 0, 100)) * std::max(pictureWidth, 0) / 100);
}

int frameWait(int delay, qint64 frameMs)
{
    // This is the delay left after drawing took frameMs, kept between 0 and the delay. With delay
    // 40 and 15 ms drawn it waits 25, with 50 ms drawn it waits 0, and a negative delay waits 0.
    return int(std::clamp<qint64>(qint64(delay) - frameMs, 0, std::max(delay, 0)));
}

QRect frameRect(const QSize &controlSize, const QSize &frameSize, bool stretch)
{
    if (stretch)
        return QRect(QPoint(0, 0), controlSize);
    // The frame is centred: a 200×100 frame in a 300×200 control starts at (50, 50). A frame
    // larger than the control gets a negative offset and is cropped about evenly on both sides.
    const QPoint topLeft((controlSize.width() - frameSize.width()) / 2,
                         (controlSize.height() - frameSize.height()) / 2);
    return QRect(topLeft, frameSize);
}

QImage composeFrame(const QImage &oldImage, const QImage &picture, int percent)
{
    const QSize size = picture.size();
    if (size.isEmpty())
        return {};
    QImage frame;
    // The background is the old image at the picture's size, or black when there is none, so the
    // band always lands on a full frame.
    if (oldImage.isNull()) {
        frame = QImage(size, QImage::Format_RGB32);
        frame.fill(Qt::black);
    } else if (oldImage.size() == size) {
        frame = oldImage.convertToFormat(QImage::Format_RGB32);
    } else {
        frame = oldImage.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
    }

    const int band = bandWidth(percent, size.width());
    // At 0% only the old image shows.
    if (band <= 0)
        return frame;
    QPainter painter(&frame);
    // The full width is drawn unscaled, so the last frame is the picture itself.
    if (band == size.width()) {
        painter.drawImage(0, 0, picture);
    } else {
        // Area-averaged squeezing keeps the narrow early bands from aliasing.
        painter.drawImage(0, 0, picture.scaled(band, size.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return frame;
}

namespace {

// The rounded-down average of two opaque RGB32 pixels, channel by channel.
QRgb averageOf(QRgb a, QRgb b)
{
    // The mask drops each byte's low bit so the shift cannot carry into the next channel. Channels
    // 3 and 6 give 2 + (4 >> 1) = 4. Two opaque alphas of 0xFF stay 0xFF.
    return (a & b) + (((a ^ b) & 0xFEFEFEFEu) >> 1);
}

// Halves the width by averaging neighbouring pixel pairs and copying an odd last column. Width 5
// gives 3, from pixels (0,1), (2,3) and 4. The image is read as 32-bit pixels.
QImage halvedWidth(const QImage &image)
{
    const int w = image.width();
    QImage half((w + 1) / 2, image.height(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(half.scanLine(y));
        for (int x = 0; x + 1 < w; x += 2)
            to[x / 2] = averageOf(from[x], from[x + 1]);
        if (w % 2)
            to[w / 2] = from[w - 1];
    }
    return half;
}

} // namespace

// Level 0 is the picture at the display size, and each next level halves the width down to 1, so
// 612 gives widths 612, 306, 153, 77, 39, 20, 10, 5, 3, 2, 1. The list is empty for a null picture
// or an empty size.
QList<QImage> squeezeLevels(const QImage &picture, const QSize &displaySize)
{
    if (picture.isNull() || displaySize.isEmpty())
        return {};
    QList<QImage> levels;
    QImage level;
    if (picture.size() == displaySize) {
        level = picture.convertToFormat(QImage::Format_RGB32);
    } else {
        // Bilinear, as a stretched frame is painted: a few times cheaper than
        // area-averaging, and the sizes seldom differ by much.
        level = QImage(displaySize, QImage::Format_RGB32);
        level.fill(Qt::black);
        QPainter painter(&level);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(level.rect(), picture);
    }
    levels.append(level);
    while (level.width() > 1) {
        level = halvedWidth(level);
        levels.append(level);
    }
    return levels;
}

// Returns the deepest level still at least band wide, or 0 when even level 0 is narrower. With
// widths 612, 306, 153, 77 and band 100 it picks 153.
qsizetype squeezeLevel(const QList<QImage> &levels, int band)
{
    qsizetype level = 0;
    while (level + 1 < levels.size() && levels.at(level + 1).width() >= band)
        ++level;
    return level;
}

void squeezeInto(QImage &frame, const QList<QImage> &levels, int band)
{
    // The band is clipped to the frame. An empty band, no levels, or a frame not in RGB32 leaves
    // the frame as it was.
    band = std::min(band, frame.width());
    if (band <= 0 || levels.isEmpty() || frame.format() != QImage::Format_RGB32)
        return;
    const QImage &level = levels.at(squeezeLevel(levels, band));
    // Rows below the level's height and columns right of the band keep the old image.
    const int rows = std::min(frame.height(), level.height());
    const qsizetype levelWidth = level.width();
    std::vector<size_t> column(static_cast<size_t>(band));
    for (int x = 0; x < band; ++x)
        column[size_t(x)] = size_t((2 * qsizetype(x) + 1) * levelWidth / (2 * qsizetype(band)));

    uchar *const bits = frame.bits();
    const qsizetype stride = frame.bytesPerLine();
    const size_t *const map = column.data();
    // This is band rounded down to a multiple of 4; a band of 10 gives 8, and the remaining 2 are
    // done one at a time below.
    const size_t quads = size_t(band) / 4 * 4;
    for (int y = 0; y < rows; ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(level.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(bits + y * stride);
        // A level exactly band wide is copied row by row without the map.
        if (levelWidth == band) {
            std::copy_n(from, band, to);
            continue;
        }
        // Four at a time: this loop is most of a frame's cost.
        size_t x = 0;
        for (; x < quads; x += 4) {
            const QRgb a = from[map[x]];
            const QRgb b = from[map[x + 1]];
            const QRgb c = from[map[x + 2]];
            const QRgb d = from[map[x + 3]];
            to[x] = a;
            to[x + 1] = b;
            to[x + 2] = c;
            to[x + 3] = d;
        }
        for (; x < size_t(band); ++x)
            to[x] = from[map[x]];
    }
}

} // namespace Platform
