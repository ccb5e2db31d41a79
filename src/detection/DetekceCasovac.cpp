/*
 * Runs a callback periodically on a dedicated thread that sleeps on a condition variable. The stop
 * flag shares a mutex with the wait, so stopping wakes the thread at once and then joins it.
 * Neither spust nor zastav may be called from the callback, because the thread would join itself.
 */
#include "detection/DetekceCasovac.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kvelo {

namespace {

class VlaknovyCasovac final : public DetekceCasovac {
public:
    ~VlaknovyCasovac() override { zastav(); }

    void spust(double prvni, double perioda, std::function<void()> tik) override {
        // The old thread must be joined first: assigning over a joinable std::thread terminates
        // the program.
        zastav();
        std::lock_guard chranene(zamek_);
        konec_ = false;
        vlakno_ = std::thread([this, prvni, perioda, tik = std::move(tik)] {
            using hodiny = std::chrono::steady_clock;
            auto dalsi = hodiny::now() + std::chrono::duration_cast<hodiny::duration>(
                                             std::chrono::duration<double>(prvni));
            const auto krok = std::chrono::duration_cast<hodiny::duration>(
                std::chrono::duration<double>(perioda));
            std::unique_lock z(zamek_);
            // False means the deadline passed without a stop, so a spurious wake-up causes no
            // tick.
            while (!podminka_.wait_until(z, dalsi, [this] { return konec_; })) {
                // Released during the callback, so that zastav() can set the flag meanwhile.
                z.unlock();
                tik();
                z.lock();
                // A late tick is not made up for: the next one keeps the period
                // from now, as a timer with leeway would.
                dalsi = std::max(dalsi + krok, hodiny::now());
            }
        });
    }

    void zastav() override {
        {
            std::lock_guard z(zamek_);
            // Set under the mutex, or the notification could fall between the thread's check and
            // its sleep and be lost.
            konec_ = true;
        }
        podminka_.notify_all();
        if (vlakno_.joinable()) {
            // Waits for a running callback too, which is what lets the caller destroy things it
            // uses.
            vlakno_.join();
        }
    }

private:
    std::mutex zamek_;
    std::condition_variable podminka_;
    bool konec_ = false;
    std::thread vlakno_;
};

}  // namespace

std::unique_ptr<DetekceCasovac> vlaknovyCasovac() {
    return std::make_unique<VlaknovyCasovac>();
}

}  // namespace kvelo
