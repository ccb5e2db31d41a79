#pragma once

#include "core/PodrizenyProces.h"

#include <QProcess>

#include <unistd.h>

namespace kvelo::test {

// A server, bus or X server that a test starts ends with the test's process,
// also when the test crashes: left behind, it would run on under PID 1, and
// while it holds the output that the test was given, whoever reads that
// output (CTest) learns of the crash only when the server is killed. So the
// kernel ends the child when the thread that started it ends (servers are
// started on a test's main thread), and the caller gives the child no
// output of the test's own: its standard output and error go to a file or a
// pipe of this process.
inline void skonciSTestem(QProcess& proces) {
    proces.setChildProcessModifier([rodic = ::getpid()] { skonciSRodicem(rodic); });
}

}  // namespace kvelo::test
