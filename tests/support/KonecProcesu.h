#pragma once

#include <sys/types.h>

#include <QProcess>

#include <vector>

namespace kvelo::test {

// A process that ended: gone from /proc, or a zombie that whoever inherited
// it has not collected yet.
bool procesSkoncil(pid_t pid);

// Waits up to 20 s for procesSkoncil; true when it came.
bool dockejKonceProcesu(pid_t pid);

// Sends `signal` to a started process that still runs, or to the group it
// leads. Nothing once it has ended: QProcess then reports pid 0, and kill()
// of 0 or -0 signals this test's own process group, the whole test run.
void posliSignal(const QProcess& proces, int signal);
void posliSignalSkupine(const QProcess& proces, int signal);

// The processes whose parent is `rodic` now.
std::vector<pid_t> detiProcesu(pid_t rodic);

}  // namespace kvelo::test
