#include "processing/PrioritaPrepisu.h"

#include "core/PodrizeneProcesy.h"

#include <csignal>

namespace kvelo::PrioritaPrepisu {

bool pokracuj(pid_t pid) {
    return PodrizeneProcesy::posliSignal(pid, SIGCONT);
}

}  // namespace kvelo::PrioritaPrepisu
