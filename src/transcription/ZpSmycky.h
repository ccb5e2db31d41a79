#pragma once

#include "transcription/ZpUsek.h"

#include <QStringList>

#include <vector>

namespace kvelo {

// Drops a segment that repeats the previous segment of its track within two
// seconds of its end. The result is sorted by start.
std::vector<ZpUsek> zpSbalSmycky(const std::vector<ZpUsek>& useky);

// Short descriptions of the loops in the segments of one recogniser run, in
// their order: four equal segments in a row, and ten or more words repeated
// inside one segment. Empty when the run holds no loop.
QStringList zpPopisSmycek(const std::vector<ZpUsek>& useky);

}  // namespace kvelo
