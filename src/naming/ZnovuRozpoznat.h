#pragma once

#include "store/Prepis.h"

#include <functional>
#include <optional>

namespace kvelo {

class Zpracovani;

// Finds the project and the title of an existing transcript again, for the
// library: through the naming provider when the user allows naming in the
// cloud and the transcript is not confidential, else only the project by key
// words (the title stays). Works on a background thread and returns at once;
// `hotovo` gets the saved transcript, or nothing when nothing was found or
// saved, on the main thread. The queue is held weakly: it schedules a
// deferred-naming pass and tells its listeners once the name is saved.
void znovuRozpoznat(Zpracovani& fronta, const Prepis& prepis,
                    std::function<void(std::optional<Prepis>)> hotovo);

}  // namespace kvelo
