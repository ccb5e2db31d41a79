#pragma once

#include "core/PodrizenyProces.h"

#include <sys/types.h>
#include <memory>

// The real child processes of the reliability suite: "/bin/sleep 30",
// started as every runner starts its children, so that the priority
// registry may signal them, and always ended and collected.
namespace kvelo::SpolehlivostProcesy {

class Sleep {
public:
    // Starts "/bin/sleep 30"; when that fails the holder is empty.
    Sleep();
    // Continues it when stopped, ends its group and collects it.
    ~Sleep();
    Sleep(const Sleep&) = delete;
    Sleep& operator=(const Sleep&) = delete;

    explicit operator bool() const { return proces_ != nullptr; }
    pid_t pid() const { return proces_->pid(); }
    bool bezi() const { return proces_->bezi(); }
    // Waits up to `sekund` for its end; true when a signal ended it.
    bool skoncilSignalem(double sekund);

private:
    std::shared_ptr<PodrizenyProces> proces_;
};

// Asks up to 40 times, 25 ms apart, whether the process is stopped, until
// the answer is `ocekavano`; whether it was seen. An unreadable state never
// matches.
bool stoji(pid_t pid, bool ocekavano);

}  // namespace kvelo::SpolehlivostProcesy
