#pragma once

#include <QImage>
#include <QPointF>

#include <cmath>

namespace kvelo::KveloZnacka::test {

// The alpha (0 to 255) of the pixel under a point of the y-up grid of a
// picture drawn on a Platno at its pixel ratio.
inline int alfaV(const QImage& obrazek, QPointF bod) {
    const double m = obrazek.devicePixelRatio();
    const int x = static_cast<int>(std::floor(bod.x() * m));
    const int y = static_cast<int>(std::floor(obrazek.height() - bod.y() * m));
    return qAlpha(obrazek.pixel(x, y));
}

inline QRgb pixelV(const QImage& obrazek, QPointF bod) {
    const double m = obrazek.devicePixelRatio();
    return obrazek.pixel(static_cast<int>(std::floor(bod.x() * m)),
                         static_cast<int>(std::floor(obrazek.height() - bod.y() * m)));
}

}  // namespace kvelo::KveloZnacka::test
