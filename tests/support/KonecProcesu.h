#pragma once

#include <sys/types.h>

namespace kvelo::test {

// A process that ended: gone from /proc, or a zombie that whoever inherited
// it has not collected yet.
bool procesSkoncil(pid_t pid);

// Waits up to 20 s for procesSkoncil; true when it came.
bool dockejKonceProcesu(pid_t pid);

}  // namespace kvelo::test
