/*
 * Keeps a fixed window of levels for each track: an accepted sample shifts the array by one place,
 * drops the oldest entry and appends the new level smoothed against the last one. The sample
 * picture sets zamceno_, which nothing here clears again.
 */
#include "ui/popover/LiHistorie.h"

#include "core/Hodiny.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvelo {

namespace {

constexpr double davno = -std::numeric_limits<double>::infinity();

void posun(LiHistorie::Urovne& urovne, float novy) {
    // Read before the rotation, which brings the oldest value to the back.
    const float predchozi = urovne.back();
    std::rotate(urovne.begin(), urovne.begin() + 1, urovne.end());
    urovne.back() = LiHistorie::vyhlad(novy, predchozi);
}

}  // namespace

LiHistorie::LiHistorie() : posledni_(davno) {}

float LiHistorie::vyhlad(float novy, float predchozi) {
    // A NaN let through would spread to the following entries, since each is computed from the one
    // before.
    const float cil = std::isfinite(novy) ? std::clamp(novy, 0.0f, 1.0f) : 0.0f;
    const float faktor = cil > predchozi ? 0.75f : 0.4f;
    // From 0 towards 1 the steps give 0.75, then 0.9375; from 1 towards 0 they give 0.6, then
    // 0.36.
    return predchozi + (cil - predchozi) * faktor;
}

void LiHistorie::pridej(float mic, float system, const QDateTime& ted) {
    if (zamceno_ || posledniTed_ == ted) {
        return;
    }
    posledniTed_ = ted;
    posun(mic_, mic);
    posun(system_, system);
    posledni_ = Hodiny::monotonni();
    ++vzorku_;
}

void LiHistorie::vynuluj() {
    if (zamceno_) {
        return;
    }
    mic_.fill(0);
    system_.fill(0);
    // With the tick forgotten, a sample for that same tick is accepted again. vzorku_ keeps
    // counting across a clear.
    posledniTed_.reset();
    posledni_ = davno;
}

void LiHistorie::vyplnUkazkou() {
    for (int i = 0; i < delka; ++i) {
        const float fi = float(i);
        float m = i < 23 ? std::fabs(std::sin(2.1f * fi)) * 0.05f + 0.04f +
                               (i == 9 || i == 10 ? 0.22f : 0.0f)
                         : std::fabs(std::sin(1.3f * fi)) * 0.4f + 0.35f;
        mic_[i] = std::min(m, 1.0f);
        const float a = std::fabs(std::sin(0.55f * fi)) * 0.55f *
                            (std::fabs(std::cos(1.7f * fi)) * 0.3f + 0.7f) +
                        0.3f;
        if (i >= 24) {
            system_[i] = std::max(a * 0.25f, 0.05f);
        } else if (i == 12 || i == 13) {
            system_[i] = 0.12f;
        } else {
            system_[i] = a;
        }
    }
    posledni_ = davno;
    zamceno_ = true;
}

}  // namespace kvelo
