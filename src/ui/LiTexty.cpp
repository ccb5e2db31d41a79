/*
 * Builds short Czech texts from numbers and dates, choosing a date's form by its distance in
 * calendar days.
 */
#include "ui/LiTexty.h"

#include "core/Format.h"

#include <array>

namespace kvelo {

QString liSekundy(int n) {
    return QString::number(n) + u' ' +
           Format::tvarCesky(n, QStringLiteral("sekundu"), QStringLiteral("sekundy"),
                             QStringLiteral("sekund"));
}

QString liRelativniDatum(const QDateTime& datum, const QDateTime& ted) {
    const QDate den = datum.toLocalTime().date();
    const QDate dnes = ted.toLocalTime().date();
    const QString cas = Format::cas(datum);
    // Calendar days, not spans of 24 hours: 23:59 seen at 0:01 gives 1. A later day gives a
    // negative number and skips the weekday form.
    const qint64 dni = den.daysTo(dnes);
    if (dni == 0) {
        return QStringLiteral("Dnes ") + cas;
    }
    if (dni == 1) {
        return QStringLiteral("Včera ") + cas;
    }
    const QString denAMesic =
        QString::number(den.day()) + QStringLiteral(". ") + QString::number(den.month()) + '.';
    // Comes before the year is compared, so 31 December 2025 seen on 2 January 2026 reads "St 31.
    // 12.", without its year.
    if (dni >= 2 && dni <= 6) {
        // Qt counts Monday as 1 and Sunday as 7.
        static const std::array<QString, 7> zkratky{
            QStringLiteral("Ne"), QStringLiteral("Po"), QStringLiteral("Út"), QStringLiteral("St"),
            QStringLiteral("Čt"), QStringLiteral("Pá"), QStringLiteral("So")};
        // Sunday wraps to the first entry, as 7 % 7 is 0, while Tuesday stays 2.
        return zkratky[den.dayOfWeek() % 7] + ' ' + denAMesic;
    }
    if (den.year() == dnes.year()) {
        return denAMesic;
    }
    return denAMesic + ' ' + QString::number(den.year());
}

}  // namespace kvelo
