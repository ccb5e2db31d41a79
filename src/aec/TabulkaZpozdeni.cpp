#include "aec/TabulkaZpozdeni.h"

#include <cmath>
#include <numbers>

namespace kvelo::aec {

TabulkaZpozdeni::TabulkaZpozdeni() {
    constexpr double pi = std::numbers::pi;
    for (int p = 0; p < faze; ++p) {
        std::array<double, odbocek> h{};
        double soucet = 0;
        for (int k = 0; k < odbocek; ++k) {
            const double x = (k - 7) - p / 128.0;
            const double sinc = std::abs(x) < 1e-9 ? 1.0 : std::sin(pi * x) / (pi * x);
            h[k] = sinc * (0.5 + 0.5 * std::cos(pi * x / 8));
            soucet += h[k];
        }
        for (int k = 0; k < odbocek; ++k) {
            tabulka_[p][k] = static_cast<float>(static_cast<float>(h[k]) / soucet);
        }
    }
}

float TabulkaZpozdeni::cti(WavVstup& stopa, double x) const {
    const double i = std::floor(x);
    const auto p = static_cast<int>(std::nearbyint((x - i) * 128));
    const auto zaklad = static_cast<int64_t>(i);
    if (p == 0) {
        return stopa.vzorek(zaklad);
    }
    if (p == faze) {
        return stopa.vzorek(zaklad + 1);
    }
    float soucet = 0;
    if (const int16_t* v = stopa.vzorky(zaklad - 7, odbocek)) {
        for (int k = 0; k < odbocek; ++k) {
            soucet += tabulka_[p][k] * static_cast<float>(v[k]);
        }
        return soucet;
    }
    for (int k = 0; k < odbocek; ++k) {
        soucet += tabulka_[p][k] * static_cast<float>(stopa.vzorek(zaklad + k - 7));
    }
    return soucet;
}

}  // namespace kvelo::aec
