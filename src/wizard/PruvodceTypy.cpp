/*
 * Computes the download share from byte counts.
 */
#include "wizard/PruvodceTypy.h"

#include <algorithm>

namespace kvelo {

std::optional<double> PruvodceStavModelu::podil() const {
    // Totals below 1 never reach the division.
    if ((druh != Druh::stahuje && druh != Druh::ceka) || celkem < 1) {
        return std::nullopt;
    }
    // 150 of 100 bytes yields 1.0.
    return std::clamp(static_cast<double>(stazeno) / static_cast<double>(celkem), 0.0, 1.0);
}

}  // namespace kvelo
