#include "platform/TransitionFrames.h"

#include <QPainter>

#include <algorithm>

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

} // namespace Platform
