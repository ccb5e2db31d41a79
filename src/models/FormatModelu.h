#pragma once

#include <QString>

// The time format of the model views (their sizes are Format::velikost).
namespace kvelo::FormatModelu {

// The time left: "méně než minuta" under a minute, otherwise rounded up to
// whole minutes, "2 min", "1 h", "1 h 5 min", each number joined to its unit
// by a non-breaking space.
QString cas(double sekundy);

}  // namespace kvelo::FormatModelu
