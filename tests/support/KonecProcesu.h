#pragma once

#include <sys/types.h>

#include <vector>

namespace kvelo::test {

// A process that ended: gone from /proc, or a zombie that whoever inherited
// it has not collected yet.
bool procesSkoncil(pid_t pid);

// Waits up to 20 s for procesSkoncil; true when it came.
bool dockejKonceProcesu(pid_t pid);

// The processes whose parent is `rodic` now.
std::vector<pid_t> detiProcesu(pid_t rodic);

}  // namespace kvelo::test
