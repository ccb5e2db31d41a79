#pragma once

#include <QString>

// The size and time formats of the model views.
namespace kvelo::FormatModelu {

// A byte count in decimal units as file sizes are shown ("574 MB",
// "885,1 kB" in Czech); a negative count is shown as 0.
QString velikost(qint64 bajty);

// The time left: "méně než minuta" under a minute, otherwise rounded up to
// whole minutes, "2 min", "1 h", "1 h 5 min".
QString cas(double sekundy);

}  // namespace kvelo::FormatModelu
