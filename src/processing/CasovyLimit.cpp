/*
 * Subtracts the clock time between steps from a budget; a NaN budget counts as already used up.
 */
#include "processing/CasovyLimit.h"

#include "core/Hodiny.h"

#include <cmath>

namespace kvelo {

CasovyLimit::CasovyLimit(double sekundy)
    : zbyva_(std::isnan(sekundy) ? 0.0 : sekundy), posledni_(Hodiny::monotonni()) {}

bool CasovyLimit::krok(bool pozastaveno) {
    const double ted = Hodiny::monotonni();
    if (!pozastaveno) {
        zbyva_ -= ted - posledni_;
    }
    // Moves on during a pause too, or the next running step would be charged for it.
    posledni_ = ted;
    return zbyva_ <= 0;
}

}  // namespace kvelo
