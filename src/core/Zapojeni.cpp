/*
 * Records that a wiring step has run and makes early readers of its hooks fail with an exception.
 * The free functions apply this to one step shared by the whole program.
 */
#include "core/Zapojeni.h"

#include <stdexcept>
#include <string>

namespace kvelo {

void KrokZapojeni::oznacHotovo() {
    // Pairs with the acquire load in hotovo(): a thread that sees true also sees the hooks written
    // before the mark.
    hotovo_.store(true, std::memory_order_release);
}

bool KrokZapojeni::hotovo() const {
    return hotovo_.load(std::memory_order_acquire);
}

void KrokZapojeni::over(const char* co) const {
    if (!hotovo()) {
        throw std::logic_error(std::string(co) + " was read before " + volani_ +
                               " was called: " + kdo_);
    }
}

namespace Zapojeni {

namespace {

KrokZapojeni program("kvelo::zapoj() (koren/Zapoj.h)", "every program entry calls it first");

}  // namespace

void oznacHotovo() {
    program.oznacHotovo();
}

bool hotovo() {
    return program.hotovo();
}

void over(const char* co) {
    program.over(co);
}

}  // namespace Zapojeni
}  // namespace kvelo
