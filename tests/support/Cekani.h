#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace kvelo::test {

// Waits for something another process or thread does (a signal arriving, a
// line written, a process ending), never for a time rule; false after 20 s.
inline bool dockej(const std::function<bool()>& podminka) {
    const auto konec = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!podminka()) {
        if (std::chrono::steady_clock::now() > konec) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace kvelo::test
