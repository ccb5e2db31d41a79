#pragma once

namespace kvelo {

// Under a file-size limit (the shell's `ulimit -f`) a write past it ends the
// whole process with SIGXFSZ. Once this has run, such a write fails with
// EFBIG like any other write error instead, so the writer reports it and
// removes what it left. The setting is the process's; calling it again
// changes nothing.
void zapisPresLimitVelikostiSelze();

}  // namespace kvelo
