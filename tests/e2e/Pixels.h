#pragma once

#include <QImage>

// The program's navy background (0x780000) as a screenshot shows it.
inline bool isNavy(QRgb c)
{
    return qRed(c) < 16 && qGreen(c) < 16 && qBlue(c) > 100 && qBlue(c) < 140;
}

// Share of navy pixels in a crop; 0 for a missing one.
inline double navyShare(const QImage &crop)
{
    if (crop.isNull())
        return 0.0;
    qint64 navy = 0;
    for (int y = 0; y < crop.height(); ++y)
        for (int x = 0; x < crop.width(); ++x)
            navy += isNavy(crop.pixel(x, y));
    return double(navy) / (double(crop.width()) * crop.height());
}
