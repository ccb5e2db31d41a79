#pragma once

#include "core/Hodiny.h"

#include <QDateTime>
#include <QString>

// The time, length, size and date texts of the test step and its transcript
// card. Each is written out here once, since Qt's own formatters write them
// otherwise (a stopwatch that rolls over into hours, a date with its year).
// Pure functions; a non-finite number of seconds reads as zero.
namespace kvelo::PruvodceKrokZkusebniFormat {

// Whole minutes and seconds, truncated toward zero, the minutes not limited
// to 59: "0:00", "1:15", "60:00"; negative seconds give "0:00".
QString stopky(double sekundy);

// "HH:MM:SS" rounded down, the hours with more digits when needed:
// "01:02:05", "100:00:00"; negative seconds give "00:00:00".
QString znacka(double sekundy);

// Rounded to whole seconds (halves away from zero): "59 s" below a minute,
// else the whole minutes with the rest dropped: "1 min", "2 min".
QString delka(double sekundy);

// The share 0 to 1 as a whole percentage, halves away from zero: "42 %".
QString procenta(double podil);

// A byte count as file sizes are shown in the user's language: "150 MB".
QString velikost(qint64 bajty);

// "Dnes 14:30" when the date falls on the same local day as `ted`, else the
// day, month and time without a year: "14. 12. 14:30". `ted` is the
// project's clock unless given.
QString datum(const QDateTime& datum, const QDateTime& ted = Hodiny::ted());

}  // namespace kvelo::PruvodceKrokZkusebniFormat
