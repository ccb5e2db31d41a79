/*
 * A shared pointer runs its deleter even when it holds null, so `akce` needs no object to hang on.
 */
#include "Nahled.h"

namespace kvelo {

std::shared_ptr<void> poKonci(std::function<void()> akce) {
    return std::shared_ptr<void>(nullptr, [akce = std::move(akce)](void*) { akce(); });
}

}  // namespace kvelo
