#include "core/Zapojeni.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace kvelo::Zapojeni {

namespace {

std::atomic<bool> zapojeno = false;

}  // namespace

void oznacHotovo() {
    zapojeno.store(true, std::memory_order_release);
}

bool hotovo() {
    return zapojeno.load(std::memory_order_acquire);
}

void over(const char* co) {
    if (!hotovo()) {
        throw std::logic_error(std::string(co) +
                               " was read before kvelo::zapoj() (wiring/Zapoj.h) was called: "
                               "every program entry calls it first");
    }
}

}  // namespace kvelo::Zapojeni
