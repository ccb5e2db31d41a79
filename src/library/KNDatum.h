#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

// Dates of the library window relative to now ("Dnes 9:05", "Po 16. 11."),
// the calendar-day count that decides the day groups and the section of the
// last seven days, and Czech counts with the noun in its plural form. Every
// space these texts put between a number and what follows is a no-break
// space, so a line never breaks there. Pure functions of their arguments;
// any thread may call them.
namespace kvelo {

// The Czech locale of the library window: its search folding, its ordering
// and its number grouping.
const QLocale& knCS();

// The number grouped by the Czech locale (a no-break space between thousands),
// a no-break space and the form for one (1), for two to four (2–4) or for
// every other number (0, negative numbers, 5 and more, 21 and the like).
QString knSklon(qint64 pocet, const QString& jeden, const QString& dvaAzCtyri,
                const QString& ostatni);

namespace KNDatum {

// How many calendar days `datum` lies before `ted`, counted between the
// starts of the two local days: 0 for the same day, 1 for any time of the day
// before, negative for a later day. 99 when either time is not valid.
int dnyZpet(const QDateTime& datum, const QDateTime& ted);

// "Dnes 9:05", "Včera 23:30", "Po 16. 11." from two to six days back,
// otherwise "11. 11." and, in another year than `ted`'s, " 2025".
QString relativni(const QDateTime& datum, const QDateTime& ted);

// The failures of the built-in checks of the rules above; empty when all
// pass.
QStringList samotest();

}  // namespace KNDatum
}  // namespace kvelo
