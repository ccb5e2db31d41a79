#include "app/pruvodce/VystupZtlumeny.h"

#include "recorder/NahravacCA.h"

namespace kvelo {

namespace {
// Whole percent, as the volume control shows it.
constexpr int nejnizsiSlysitelna = 2;
}  // namespace

bool vystupZtlumeny(ZvukovySystem& zvuk) {
    const std::optional<quint32> vystup = NahravacCA::vychoziVystup(zvuk);
    if (!vystup) {
        return false;
    }
    const std::optional<ZvukovyPristroj> p = zvuk.pristroj(*vystup);
    return p && (p->ztlumen || p->hlasitost < nejnizsiSlysitelna);
}

}  // namespace kvelo
