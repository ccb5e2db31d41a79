#pragma once

#include "transcription/ZpUsek.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace kvelo {

// Echo removal that took off less than this did not find the other side's
// voice there, so what the microphone heard is the user's own.
inline constexpr double zpNejmensiUbytekOzvenyDb = 3.0;

// A question about a window (start, end in seconds on the recording's time
// line) that may go unanswered.
template <typename T>
using ZpOtazka = std::function<std::optional<T>(double od, double konec)>;

// Cuts the other side's words off the start or the end of an own segment that
// also holds the user's own speech. `slovaDruheStrany` are the comparison
// words of the other side around the segment, in time order. A cut is
// withdrawn when its stretch is not quiet (`tichy` answers false) or the echo
// removal took less than 3 dB off it (`ubrano`). Gives the segment unchanged
// when nothing is cut.
ZpUsek zpOrizniOzvenu(const ZpUsek& usek, const QStringList& slovaDruheStrany,
                      const ZpOtazka<bool>& tichy, const ZpOtazka<double>& ubrano);

}  // namespace kvelo
