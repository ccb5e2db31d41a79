#pragma once

#include "transcription/ZpUsek.h"

#include <QSet>
#include <QString>

#include <vector>

namespace kvelo {

// Removes what the recogniser invents where nobody speaks: subtitle credits,
// thanks for watching, music and noise notes, subtitle sites, and lone
// thank-yous or web addresses surrounded by silence. `jazyky` are the codes of
// the meeting's languages, in which some lone phrases are genuine speech.
// The result is sorted by start.
std::vector<ZpUsek> zpOdfiltrujHalucinace(const std::vector<ZpUsek>& useky,
                                          const QSet<QString>& jazyky);

}  // namespace kvelo
