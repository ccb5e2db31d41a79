#pragma once

#include "platform/zvuk/ZvukovySystem.h"

namespace kvelo {

// The computer's sound output is muted or turned nearly off (below 2 %), so
// the test recording would hear nothing of the other side. False when there
// is no default output or the server cannot be asked.
bool vystupZtlumeny(ZvukovySystem& zvuk);

}  // namespace kvelo
