#pragma once

#include "core/Mutex.h"

#include <condition_variable>
#include <functional>

namespace kvelo {

// The cancellation of one ensure task, shared by the main thread that
// cancels it and the worker that runs it.
class Zruseni {
public:
    void zrus();
    bool zruseno() const;

    // Waits `sekundy` on the clock of Hodiny; false when cancelled first.
    // The clock is read again at short intervals, so a test clock moved
    // forward ends the wait too.
    bool cekej(double sekundy) const;

private:
    mutable Mutex zamek_;
    mutable std::condition_variable podminka_;
    bool zruseno_ KVELO_GUARDED_BY(zamek_) = false;
};

}  // namespace kvelo
