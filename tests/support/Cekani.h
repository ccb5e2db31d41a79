#pragma once

#include <QCoreApplication>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace kvelo::test {

// How long a test waits for another process or thread before it gives up. It
// only ends a wait that would otherwise hang, so it is generous: on a loaded
// machine a slow start or read must still arrive.
inline constexpr std::chrono::seconds limitCekani{120};

// Waits for something another process or thread does (a signal arriving, a
// line written, a process ending), never for a time rule; false when it has
// not happened within limitCekani.
inline bool dockej(const std::function<bool()>& podminka) {
    const auto konec = std::chrono::steady_clock::now() + limitCekani;
    while (!podminka()) {
        if (std::chrono::steady_clock::now() > konec) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The same on the main thread with its event loop running meanwhile, for work
// that is handed to the main thread (queued calls, signals from other
// threads, the event loop's timers).
inline bool dockejSUdalostmi(const std::function<bool()>& podminka) {
    return dockej([&] {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return podminka();
    });
}

// Runs `ukol` on a thread of its own and waits for it: for what the
// application does only off the main thread.
inline void mimoHlavniVlakno(const std::function<void()>& ukol) {
    std::async(std::launch::async, ukol).get();
}

}  // namespace kvelo::test
