#pragma once

#include <functional>
#include <memory>

namespace kvelo {

// The detector's repeating timer: calls `tik` first after `prvni` seconds,
// then every `perioda` seconds, from a thread of its own, until stopped.
// `tik` must return quickly (it queues the sample on the detection queue).
class DetekceCasovac {
public:
    virtual ~DetekceCasovac() = default;
    virtual void spust(double prvni, double perioda, std::function<void()> tik) = 0;
    // Stops the timer; once it returns, `tik` is not called any more.
    virtual void zastav() = 0;
};

// A timer on a thread of its own that sleeps between the calls. A desktop
// session does not stretch the timers of a program whose windows are hidden,
// so unlike a GUI event loop's timer this one needs no activity held open to
// keep its 1.5 s period while the tray application sits in the background.
std::unique_ptr<DetekceCasovac> vlaknovyCasovac();

}  // namespace kvelo
