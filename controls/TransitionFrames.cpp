#include "controls/TransitionFrames.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Platform {

QList<int> transitionPercents(int style, int step)
{
    if (style != SqueezeInFromLeft)
        return {100};
    step = std::clamp(step, 1, 100);
    QList<int> percents;
    percents.reserve(100 / step + 1);
    for (int percent = step; percent < 100; percent += step)
        percents.append(percent);
    percents.append(100);
    return percents;
}

int bandWidth(int percent, int pictureWidth)
{
    return int(qint64(std::clamp(percent, 0, 100)) * std::max(pictureWidth, 0) / 100);
}

int frameWait(int delay, qint64 frameMs)
{
    return int(std::clamp<qint64>(qint64(delay) - frameMs, 0, std::max(delay, 0)));
}

QRect frameRect(const QSize &controlSize, const QSize &frameSize, bool stretch)
{
    if (stretch)
        return QRect(QPoint(0, 0), controlSize);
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
    if (band <= 0)
        return frame;
    QPainter painter(&frame);
    if (band == size.width()) {
        painter.drawImage(0, 0, picture);
    } else {
        // Area-averaged squeezing keeps the narrow early bands from aliasing.
        painter.drawImage(0, 0, picture.scaled(band, size.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return frame;
}

namespace {

// Four RGB32 pixels: a column's four rows in a level, or four columns of a frame row.
using Pixels4 = QRgb __attribute__((vector_size(4 * sizeof(QRgb))));

// The rounded-down average of two opaque RGB32 pixels, channel by channel.
QRgb averageOf(QRgb a, QRgb b)
{
    return (a & b) + (((a ^ b) & 0xFEFEFEFEu) >> 1);
}

// An RGB32 image with four rows interleaved: for w columns and h rows, (h + 3) / 4
// rows of 4 w pixels; rows past the last repeat it.
QImage interleavedRows(const QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    QImage quad(4 * w, (h + 3) / 4, QImage::Format_RGB32);
    for (int k = 0; k < quad.height(); ++k) {
        auto *out = reinterpret_cast<QRgb *>(quad.scanLine(k));
        for (int r = 0; r < 4; ++r) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(std::min(4 * k + r, h - 1)));
            for (int x = 0; x < w; ++x)
                out[4 * x + r] = row[x];
        }
    }
    return quad;
}

// A level half as wide as quad, which is w columns wide, in the same layout.
QImage halvedWidth(const QImage &quad, int w)
{
    const int half = (w + 1) / 2;
    QImage out(4 * half, quad.height(), QImage::Format_RGB32);
    for (int k = 0; k < quad.height(); ++k) {
        const auto *from = reinterpret_cast<const QRgb *>(quad.constScanLine(k));
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(k));
        for (int x = 0; x < w / 2; ++x) {
            for (int r = 0; r < 4; ++r)
                to[4 * x + r] = averageOf(from[8 * x + r], from[8 * x + 4 + r]);
        }
        if (w % 2)
            std::copy_n(from + 4 * (w - 1), 4, to + 4 * (half - 1));
    }
    return out;
}

} // namespace

SqueezeLevels::SqueezeLevels(const QImage &picture, const QSize &displaySize)
{
    if (picture.isNull() || displaySize.isEmpty())
        return;
    QImage first;
    if (picture.size() == displaySize) {
        first = picture.convertToFormat(QImage::Format_RGB32);
    } else {
        // Bilinear, as a stretched frame is painted: a few times cheaper than
        // area-averaging, and the sizes seldom differ by much.
        first = QImage(displaySize, QImage::Format_RGB32);
        first.fill(Qt::black);
        QPainter painter(&first);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(first.rect(), picture);
    }
    m_size = displaySize;
    int width = displaySize.width();
    QImage level = interleavedRows(first);
    m_levels.append(level);
    m_widths.append(width);
    while (width > 1) {
        level = halvedWidth(level, width);
        width = (width + 1) / 2;
        m_levels.append(level);
        m_widths.append(width);
    }
}

qsizetype SqueezeLevels::levelFor(int band) const
{
    qsizetype level = 0;
    while (level + 1 < m_widths.size() && m_widths.at(level + 1) >= band)
        ++level;
    return level;
}

void SqueezeLevels::squeezeInto(QImage &frame, int band) const
{
    band = std::min(band, frame.width());
    if (band <= 0 || isEmpty() || frame.format() != QImage::Format_RGB32)
        return;
    const qsizetype level = levelFor(band);
    const QImage &quad = m_levels.at(level);
    const qsizetype levelWidth = m_widths.at(level);
    // Where each band column's four-row cell starts in a row of the level.
    std::vector<size_t> cell(static_cast<size_t>(band));
    for (int x = 0; x < band; ++x)
        cell[size_t(x)] = 4 * size_t((2 * qsizetype(x) + 1) * levelWidth / (2 * qsizetype(band)));

    const int rows = std::min(frame.height(), m_size.height());
    uchar *const bits = frame.bits();
    const qsizetype stride = frame.bytesPerLine();
    for (int k = 0; 4 * k < rows; ++k) {
        const auto *from = reinterpret_cast<const QRgb *>(quad.constScanLine(k));
        const int count = std::min(4, rows - 4 * k);
        QRgb *to[4] = {};
        for (int r = 0; r < count; ++r)
            to[r] = reinterpret_cast<QRgb *>(bits + (4 * k + r) * stride);
        int x = 0;
        // Four columns of four rows at a time: four loads, a transpose, four stores.
        // The compilers' vector types (GCC's and Clang's alike) make it one path on
        // every target; a pixel-by-pixel loop takes about twice as long.
        if (count == 4) {
            for (; x + 4 <= band; x += 4) {
                Pixels4 c0, c1, c2, c3;
                std::memcpy(&c0, from + cell[size_t(x)], sizeof c0);
                std::memcpy(&c1, from + cell[size_t(x) + 1], sizeof c1);
                std::memcpy(&c2, from + cell[size_t(x) + 2], sizeof c2);
                std::memcpy(&c3, from + cell[size_t(x) + 3], sizeof c3);
                const Pixels4 rows01a = __builtin_shufflevector(c0, c1, 0, 4, 1, 5);
                const Pixels4 rows01b = __builtin_shufflevector(c2, c3, 0, 4, 1, 5);
                const Pixels4 rows23a = __builtin_shufflevector(c0, c1, 2, 6, 3, 7);
                const Pixels4 rows23b = __builtin_shufflevector(c2, c3, 2, 6, 3, 7);
                const Pixels4 out[4] = {__builtin_shufflevector(rows01a, rows01b, 0, 1, 4, 5),
                                        __builtin_shufflevector(rows01a, rows01b, 2, 3, 6, 7),
                                        __builtin_shufflevector(rows23a, rows23b, 0, 1, 4, 5),
                                        __builtin_shufflevector(rows23a, rows23b, 2, 3, 6, 7)};
                for (int r = 0; r < 4; ++r)
                    std::memcpy(to[r] + x, &out[r], sizeof out[r]);
            }
        }
        for (; x < band; ++x) {
            const QRgb *pixels = from + cell[size_t(x)];
            for (int r = 0; r < count; ++r)
                to[r][x] = pixels[r];
        }
    }
}

} // namespace Platform
