/*
 * Keeps one sleeping child process for as long as its holder lives and polls the stopped state of
 * a process, so that checks can signal something real.
 */
#include "selftest/SpolehlivostProcesy.h"

#include "core/Hodiny.h"
#include "core/PodrizeneProcesy.h"
#include "core/Spust.h"
#include "processing/PrioritaPrepisu.h"

#include <chrono>
#include <optional>
#include <thread>

namespace kvelo::SpolehlivostProcesy {

Sleep::Sleep() {
    try {
        // The child gets a group of its own because the destructor ends the whole group.
        proces_ = zacniDite(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, std::nullopt,
                            std::nullopt, PodrizenyProces::Skupina::vlastni);
    } catch (const ChybaSpusteni&) {
        proces_.reset();
    }
}

Sleep::~Sleep() {
    if (!proces_) {
        return;
    }
    // A stopped process would hold SIGTERM until the kill comes.
    PrioritaPrepisu::pokracuj(proces_->pid());
    ukonciSkupinu(*proces_, PodrizenyProces::poTerminaci);
    PodrizeneProcesy::odeber(proces_);
}

// Needs a holder that is not empty. An ordinary exit within the time gives false, just as running
// out of time does.
bool Sleep::skoncilSignalem(double sekund) {
    return proces_->cekejDo(Hodiny::monotonni() + sekund) && proces_->signalem();
}

bool stoji(pid_t pid, bool ocekavano) {
    for (int i = 0; i < 40; ++i) {
        if (PrioritaPrepisu::stoji(pid) == ocekavano) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

}  // namespace kvelo::SpolehlivostProcesy
