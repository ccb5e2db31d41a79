#pragma once

#include "aec/Parametry.h"
#include "aec/Statistika.h"
#include "aec/TabulkaZpozdeni.h"
#include "aec/WavVstup.h"
#include "aec/WavVystup.h"
#include "aec/Zarovnani.h"

#include <cstdint>
#include <memory>

namespace kvelo::aec {

// Samples by which the written output trails the capture it was computed
// from: the linear output of AEC3 lags 64 samples, its full output 128.
int64_t latenceVystupu(Rezim rezim);

// One pass of the echo canceller over the recording: the reference, aligned
// along the delay curve, is the render stream, the microphone delayed by the
// lead is the capture stream, and each 10 ms frame's output goes through the
// chosen mode to the writers and the statistics.
class BehAec {
public:
    // Configures AEC3 and has the configuration validated; throws ChybaAec
    // "neplatná konfigurace AEC3".
    explicit BehAec(const Parametry& parametry);
    ~BehAec();
    BehAec(const BehAec&) = delete;
    BehAec& operator=(const BehAec&) = delete;

    // Runs the warm-up, the main pass and the flush. Stops after the frame in
    // which a write failed. Returns the length of the warm-up that ran (s).
    double spust(WavVstup& mic, WavVstup& ref, Zarovnani& zarovnani, const TabulkaZpozdeni& tabulka,
                 WavVystup& vystup, WavVystup* poslech, Statistika& statistika);

private:
    struct Stav;
    const Parametry& parametry_;
    std::unique_ptr<Stav> stav_;
};

}  // namespace kvelo::aec
