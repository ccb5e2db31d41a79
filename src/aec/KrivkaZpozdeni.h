#pragma once

#include "aec/OdhadZpozdeni.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace kvelo::aec {

// A stretch of the recording over which the delay moves smoothly. A linear
// segment extends its fitted line beyond its first and last points; another
// one holds its end values.
struct Usek {
    std::vector<Odhad> body;
    double sklon = 0;
    bool linearni = true;
    double konec = 1e18;
};

// The delay d(t) by which the echo in the microphone trails the reference,
// fitted from the estimates of a pass: outliers dropped, consistent runs
// joined into segments, each segment straightened by a robust line or, when no
// line fits, by local lines. A jump in the delay (a device switch, a restarted
// stream) starts a new segment.
class KrivkaZpozdeni {
public:
    static KrivkaZpozdeni proloz(const std::vector<Odhad>& odhady);

    bool prazdna() const { return useky_.empty(); }
    const std::vector<Usek>& useky() const { return useky_; }
    int64_t pocetBodu() const { return pocetBodu_; }
    // The slope of the segment with the longest span, in parts per million.
    double ppm() const;

    // The delay in seconds at time `t` (s). Asking for increasing times is
    // cheap; an earlier time restarts the search from the beginning.
    double zpozdeni(double t);
    void pretoc();

private:
    std::vector<Usek> useky_;
    int64_t pocetBodu_ = 0;
    size_t usek_ = 0;
    size_t bod_ = 0;
    double posledniCas_ = -std::numeric_limits<double>::infinity();
};

}  // namespace kvelo::aec
