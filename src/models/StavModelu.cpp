/*
 * Turns byte counts into a share, a time left and a smoothed speed; the caller keeps the sample
 * between calls.
 */
#include "models/StavModelu.h"

#include <algorithm>

namespace kvelo {

double podilZ(qint64 stazeno, qint64 celkem) {
    if (celkem <= 0) {
        return 0.0;
    }
    return std::clamp(double(stazeno) / double(celkem), 0.0, 1.0);
}

std::optional<double> zbyvaZ(qint64 stazeno, qint64 celkem, std::optional<double> rychlost) {
    // Written as a negation so that a NaN speed is refused too.
    if (!rychlost || !(*rychlost > 1.0)) {
        return std::nullopt;
    }
    return double(std::max<qint64>(celkem - stazeno, 0)) / *rychlost;
}

double PrubehStahovani::podil() const {
    return podilZ(stazeno, celkem);
}

std::optional<double> PrubehStahovani::zbyva() const {
    return zbyvaZ(stazeno, celkem, rychlost);
}

}  // namespace kvelo

namespace kvelo {

std::optional<double> dalsiRychlost(std::optional<double> rychlost, VzorekRychlosti& vzorek,
                                    qint64 n, double ted) {
    const double uplynulo = ted - vzorek.cas;
    // Also keeps a zero or negative time out of the division below.
    if (uplynulo < 0.5) {
        return rychlost;
    }
    const double ted_rychlost = double(n - vzorek.bajty) / uplynulo;
    vzorek = {ted, n};
    // An old speed of 100 and a measured 200 give 130; the first measurement counts whole.
    return rychlost ? 0.7 * *rychlost + 0.3 * ted_rychlost : ted_rychlost;
}

}  // namespace kvelo
