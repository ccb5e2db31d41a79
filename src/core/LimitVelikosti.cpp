/*
 * Ignores SIGXFSZ process-wide; programs started through exec inherit that.
 */
#include "core/LimitVelikosti.h"

#include <csignal>

namespace kvelo {

void zapisPresLimitVelikostiSelze() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace kvelo
