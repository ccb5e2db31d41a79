#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>

// Contrast as the accessibility guidelines measure it: a colour's relative
// luminance and the ratio of two colours' (1 to 21).
namespace kvelo::test {

inline double jas(const QColor& c) {
    const auto slozka = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * slozka(c.redF()) + 0.7152 * slozka(c.greenF()) + 0.0722 * slozka(c.blueF());
}

inline double kontrast(const QColor& a, const QColor& b) {
    const double x = jas(a);
    const double y = jas(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// `horni` laid over `spodni` at its own opacity.
inline QColor pres(const QColor& horni, const QColor& spodni) {
    const double a = horni.alphaF();
    return QColor::fromRgbF(float(horni.redF() * a + spodni.redF() * (1 - a)),
                            float(horni.greenF() * a + spodni.greenF() * (1 - a)),
                            float(horni.blueF() * a + spodni.blueF() * (1 - a)));
}

// The highest contrast of any pixel of `obraz` inside `oblast` against
// `pozadi`.
inline double nejvyssiKontrast(const QImage& obraz, const QRect& oblast, const QColor& pozadi) {
    double nejvic = 1;
    const QRect r = oblast.intersected(obraz.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            nejvic = std::max(nejvic, kontrast(obraz.pixelColor(x, y), pozadi));
        }
    }
    return nejvic;
}

}  // namespace kvelo::test
