/*
 * Builds the table of windowed-sinc filters and reads a track at one fractional position, from the
 * cache where the 16 samples lie inside the track and one by one otherwise.
 */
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
            // Tap 7 sits on the whole sample below the position: for p = 64, x is −0.5 at tap 7
            // and 0.5 at tap 8, so both weigh the same.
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
    const Cteni c = cteni(x);
    if (c.faze == 0) {
        return stopa.vzorek(c.zaklad + c.dalsi);
    }
    if (const int16_t* v = stopa.vzorky(c.zaklad - 7, odbocek)) {
        return filtruj(c.faze, v + 7);
    }
    float soucet = 0;
    for (int k = 0; k < odbocek; ++k) {
        soucet += tabulka_[c.faze][k] * static_cast<float>(stopa.vzorek(c.zaklad + k - 7));
    }
    return soucet;
}

}  // namespace kvelo::aec
