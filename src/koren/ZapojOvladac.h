#pragma once

#include "core/Zapojeni.h"

namespace kvelo {

// Installs every hook through which the layers below reach the application
// controller: the processing queue's callbacks and its question about the
// running recording, the store's handler for a refused transcripts folder,
// the transcription priority's view of whether a recording runs, and the
// callbacks of the recorder (OvladacNahravani's) and of the call detector
// (OvladacNabidky's).
//
// Each hook only hands what it reports to the root's ZpravyVrstev as a
// signal on the main thread: the hooks that their layer calls on the main
// thread emit at once, the others hand over to the main thread first. The
// controllers' handlers and the models' observe those signals, never a
// hook.
//
// The application's root (koren/KorenAplikace.h) calls it once at start, on the main thread, after
// kvelo::zapoj() and before anything reaches the controller; AppStav::shared()
// checks that it ran. Calling it again puts back every hook that a test
// replaced.
void zapojOvladac();

// Whether zapojOvladac() has run.
const KrokZapojeni& zapojeniOvladace();

}  // namespace kvelo
