#pragma once

#include "transcription/ZpOrizniOzvenu.h"
#include "transcription/ZpUsek.h"

#include <functional>
#include <vector>

namespace kvelo {

// The level in dB of a microphone track in a window, when it can be measured.
using ZpUroven = ZpOtazka<double>;

// True when a window lies where the echo canceller found no echo to remove.
using ZpBezOzveny = std::function<bool(double od, double konec)>;

// Removes the other side's words that the microphone picked up from the
// speakers: drops own segments that repeat what the other side said at about
// the same time, and trims echoed words off the ends of own segments. Where
// the cleaned (`uroven`) and raw (`urovenSurova`) levels of the microphone are
// known, a stretch the echo removal hardly changed or as loud as the user's
// usual speech is the user's own voice and stays. Any of the three functions
// may be empty. Only `mic` segments change; the order is kept.
std::vector<ZpUsek> zpOdstranOzvenu(const std::vector<ZpUsek>& useky, const ZpUroven& uroven = {},
                                    const ZpUroven& urovenSurova = {},
                                    const ZpBezOzveny& bezOzveny = {});

}  // namespace kvelo
