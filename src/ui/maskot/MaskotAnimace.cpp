/*
 * Moves a pose by a damped spring and single numbers along easing curves. The spring keeps its
 * position and speed between calls and is advanced by elapsed seconds, while a transition stores
 * only its start, end and times and computes its value for whatever moment is asked.
 */
#include "ui/maskot/MaskotAnimace.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kvelo {

using KveloZnacka::MaskotPoza;

Pruzina Pruzina::zOdezvy(double odezva, double pomerTlumeni) {
    // The stiffness is the squared angular frequency for mass 1. A swing of 0.45 s with ratio 0.72
    // gives a frequency of about 13.96, stiffness 195 and damping 20.1.
    const double w = 2 * std::numbers::pi / odezva;
    return {1, w * w, 2 * pomerTlumeni * w};
}

PruzinaPozy::PruzinaPozy(const MaskotPoza& poza) : poza_(poza), cil_(poza) {}

void PruzinaPozy::cil(const MaskotPoza& cil, const Pruzina& pruzina) {
    cil_ = cil;
    pruzina_ = pruzina;
}

void PruzinaPozy::skoc(const MaskotPoza& poza) {
    poza_ = poza;
    cil_ = poza;
    rychlost_ = {};
}

void PruzinaPozy::krok(double sekundy) {
    // Written as a negation so that NaN is turned away too; a zero would lead to a division by
    // zero below.
    if (!(sekundy > 0)) {
        return;
    }
    // Semi-implicit Euler in small steps, stable for these stiffnesses.
    constexpr double nejvyssiKrok = 1.0 / 480;
    // Rounded up so that no part exceeds the limit: 0.016 s becomes 8 parts of 0.002 s.
    const int kroku = static_cast<int>(std::ceil(sekundy / nejvyssiKrok));
    const double dt = sekundy / kroku;
    MaskotPoza::Slozky x = poza_.slozky();
    const MaskotPoza::Slozky c = cil_.slozky();
    for (int k = 0; k < kroku; ++k) {
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double zrychleni =
                (-pruzina_.tuhost * (x[i] - c[i]) - pruzina_.tlumeni * rychlost_[i]) /
                pruzina_.hmotnost;
            rychlost_[i] += zrychleni * dt;
            x[i] += rychlost_[i] * dt;
        }
    }
    poza_ = MaskotPoza(x);
    // Landing exactly on the target clears the tiny leftover speed, so the motion really ends.
    if (vKlidu()) {
        skoc(cil_);
    }
}

bool PruzinaPozy::vKlidu() const {
    double rychlostNaDruhou = 0;
    for (double v : rychlost_) {
        rychlostNaDruhou += v * v;
    }
    // Both must be small: a spring swinging through its target is near it but still fast.
    return (poza_ - cil_).magnitudeSquared() < 1e-8 && rychlostNaDruhou < 1e-8;
}

Prechod::Prechod(double hodnota) : od_(hodnota), do_(hodnota) {}

void Prechod::spust(double ted, double cil, double trvani, Krivka krivka) {
    // Read first, because hodnota still needs the old times and curve that the next lines
    // overwrite.
    od_ = hodnota(ted);
    do_ = cil;
    zacatek_ = ted;
    trvani_ = trvani;
    // The curves of the usual named timing functions.
    krivka_ = QEasingCurve(QEasingCurve::BezierSpline);
    switch (krivka) {
        case Krivka::easeOut:
            krivka_.addCubicBezierSegment({0, 0}, {0.58, 1}, {1, 1});
            break;
        case Krivka::easeIn:
            krivka_.addCubicBezierSegment({0.42, 0}, {1, 1}, {1, 1});
            break;
        case Krivka::easeInOut:
            krivka_.addCubicBezierSegment({0.42, 0}, {0.58, 1}, {1, 1});
            break;
    }
}

void Prechod::nastav(double hodnota) {
    od_ = do_ = hodnota;
    trvani_ = 0;
}

double Prechod::hodnota(double ted) const {
    if (trvani_ <= 0 || ted >= zacatek_ + trvani_) {
        return do_;
    }
    // A moment before the start gives the starting value.
    const double t = std::clamp((ted - zacatek_) / trvani_, 0.0, 1.0);
    return od_ + (do_ - od_) * krivka_.valueForProgress(t);
}

}  // namespace kvelo
