#pragma once

#include <functional>

namespace kvelo {

// One deferred naming run over the transcripts waiting in
// nepojmenovane.json, oldest first, at most 10 attempts. Blocks while the
// provider works: runs on the serial naming queue only. When it named at
// least one transcript it calls `poPojmenovani` (the queue reloads the
// library and tells its listeners).
void dopojmenuj(const std::function<void()>& poPojmenovani);

// Gives the processing queue its deferred naming: the pass its timer runs
// (which tells the queue's listeners when it named something) and the
// removal of a discarded recording from the waiting list. Called by the
// wiring.
void zapojDoFronty();

}  // namespace kvelo
