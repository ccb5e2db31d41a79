/*
 * Keeps the lowest bound on the host time of frame 0 for the current and previous spans, and dates
 * any frame by adding its offset to the lower one.
 */
#include "platform/zvuk/DatovaniZaznamu.h"

#include <algorithm>
#include <cmath>

namespace kvelo {

std::int64_t DatovaniZaznamu::ns(std::int64_t snimku) const {
    return std::llround(static_cast<double>(snimku) * 1e9 / frekvence_);
}

void DatovaniZaznamu::prislo(std::int64_t snimku, std::int64_t ted) {
    // At 48000 Hz, a first delivery of 480 frames at 50 ms puts frame 0 at 40 ms.
    const std::int64_t mez = ted - ns(snimku_ + snimku);
    if (prvni_) {
        prvni_ = false;
        zacatekUseku_ = ted;
        minulyUsek_ = mez;
        tentoUsek_ = mez;
    } else if (ted - zacatekUseku_ >= useku) {
        zacatekUseku_ = ted;
        minulyUsek_ = tentoUsek_;
        tentoUsek_ = mez;
    } else {
        tentoUsek_ = std::min(tentoUsek_, mez);
    }
    snimku_ += snimku;
}

std::int64_t DatovaniZaznamu::cas(std::int64_t snimek) const {
    return std::min(minulyUsek_, tentoUsek_) + ns(snimek);
}

}  // namespace kvelo
