#pragma once

#include <sys/types.h>

// The transcription priority: recognition runs are stopped while a recording
// runs and continued afterwards.
namespace kvelo::PrioritaPrepisu {

// Continues a recognition run that the priority stopped (SIGCONT). The run
// is addressed through the child-process registry, so a process that merely
// got the same id later is never signalled. True when the signal was
// delivered; false when no such child runs. Keeps no state.
bool pokracuj(pid_t pid);

}  // namespace kvelo::PrioritaPrepisu
