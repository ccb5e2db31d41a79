#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The date, duration, size and share formats that the whole application
// shares, so that identifiers, file names, front matter and every displayed
// date, length and size look the same everywhere. All functions are safe
// from any thread.
namespace kvelo::Format {

// ISO 8601 internet date-time in the local time zone, whole seconds:
// "2026-11-18T14:30:00+01:00", ending in "Z" where the offset is zero.
QString iso(const QDateTime& datum);
// Reads that form (an offset or "Z" is required); nothing for other text.
std::optional<QDateTime> zIso(const QString& text);

// "yyyyMMdd-HHmmss", local time, Western digits and the Gregorian calendar
// whatever the user's locale: the identifier of a recording.
QString idSeance(const QDateTime& datum);
std::optional<QDateTime> zIdSeance(const QString& text);

// "yyyy-MM-dd HHmm", local time: the beginning of a transcript's file name.
QString souborDatum(const QDateTime& datum);
std::optional<QDateTime> zSouboruDatum(const QString& text);

// "d. M. yyyy H:mm" and "H:mm" in Czech, local time: dates shown to users.
QString datumCesky(const QDateTime& datum);
QString cas(const QDateTime& datum);

// The Czech form of a noun after the number: `jeden` for 1, `dvaAzCtyri`
// for 2 to 4, `ostatni` for every other number (0, negative, 5 and more).
const QString& tvarCesky(qint64 pocet, const QString& jeden, const QString& dvaAzCtyri,
                         const QString& ostatni);

// Seconds as "HH:MM:SS", rounded down; negative values give 00:00:00 and
// the hours may exceed two digits.
QString casovaZnacka(double sekundy);

// A length for people, rounded to the nearest second with halves away from
// zero: "45 s", "12 min", "1 h 5 min"; seconds above one minute are dropped,
// never rounded into the minutes.
QString delka(double sekundy);

// A stopwatch, truncated toward zero: "4:07", "59:59", "1:00:00"; negative
// values give 0:00.
QString stopky(double sekundy);

// A byte count in decimal units as file managers show sizes, written the
// Czech way whatever the system's locale, the unit joined by a non-breaking
// space: "999 bajtů", "885 kB", "574,9 MB", "1,25 GB"; a negative count is
// shown as 0.
QString velikost(qint64 bajty);

// A share from 0 to 1 as whole percent, the sign joined by a non-breaking
// space: "42 %"; halves round away from zero, anything not finite is 0 %.
QString procenta(double podil);

}  // namespace kvelo::Format
