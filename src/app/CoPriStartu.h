#pragma once

#include <QString>

namespace kvelo {

// What the next start of the tray application would do with the current
// settings and files, one line per item, without a line feed at the end.
// Reads only: nothing is written, not even the migration's mark.
QString coPriStartu();

}  // namespace kvelo
