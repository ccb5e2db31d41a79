#pragma once

#include "aec/RealnaFft.h"
#include "aec/TabulkaZpozdeni.h"
#include "aec/WavVstup.h"

#include <cstdint>
#include <vector>

namespace kvelo::aec {

// One delay estimate: the centre of its analysis window (s), the delay by which
// the microphone trails the reference (s) and the score of the correlation peak.
struct Odhad {
    double t = 0;
    double d = 0;
    double z = 0;
};

struct PrubehOdhadu {
    std::vector<Odhad> odhady;
    // Sample position of the first active reference block, or -1 without one.
    int64_t prvniAktivni = -1;
};

// One estimation pass over the whole recording: phase-transform weighted
// cross-correlation of 2^17-sample windows every 2^16 samples. With a drift
// `b` other than 0 the reference window is resampled through `tabulka` so that
// the drift correction is zero at the window's centre. `fft` must have the
// window size.
PrubehOdhadu odhadniZpozdeni(WavVstup& mic, WavVstup& ref, double prahZ, double b,
                             const TabulkaZpozdeni& tabulka, RealnaFft& fft);

}  // namespace kvelo::aec
