#pragma once

#include "store/Stopa.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace kvelo {

// One recognised segment of a track, on the recording's time line.
struct ZpUsek {
    Stopa stopa = Stopa::mic;
    double od = 0;     // start in seconds
    double konec = 0;  // end in seconds; never before `od` when read from the recogniser
    QString text;      // tidied; never empty when read from the recogniser

    friend bool operator==(const ZpUsek&, const ZpUsek&) = default;
};

// A segment's length in seconds counts as at least this wherever something is
// spread over it or divided by it, so that a segment of no length stays usable.
inline constexpr double zpNejmensiDelkaUseku = 0.05;

// Orders segments by start; segments that start together keep their order.
inline void zpSeradPodleZacatku(std::vector<ZpUsek>& useky) {
    std::stable_sort(useky.begin(), useky.end(),
                     [](const ZpUsek& a, const ZpUsek& b) { return a.od < b.od; });
}

}  // namespace kvelo
