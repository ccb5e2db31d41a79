#include "app/pruvodce/PruvodceKrokZkusebniFormat.h"

#include "core/Format.h"
#include "wizard/PruvodceText.h"

#include <algorithm>
#include <cmath>

namespace kvelo::PruvodceKrokZkusebniFormat {

namespace {

// Whole seconds from a recording's or a transcript's time: NaN is zero, and
// the bounds keep the conversion defined for any double.
qint64 cele(double sekundy) {
    if (std::isnan(sekundy)) {
        return 0;
    }
    constexpr double hranice = 9.2e18;
    return static_cast<qint64>(std::clamp(sekundy, -hranice, hranice));
}

}  // namespace

QString stopky(double sekundy) {
    const qint64 s = std::max<qint64>(cele(std::trunc(sekundy)), 0);
    return QString::number(s / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString znacka(double sekundy) {
    return Format::casovaZnacka(std::isfinite(sekundy) ? sekundy : 0);
}

QString delka(double sekundy) {
    // std::round rounds halves away from zero.
    const qint64 n = std::max<qint64>(cele(std::round(sekundy)), 0);
    return n >= 60 ? PruvodceText::delkaMinuty(n / 60) : PruvodceText::delkaSekundy(n);
}

QString procenta(double podil) {
    return Format::procenta(podil);
}

QString velikost(qint64 bajty) {
    return Format::velikost(bajty);
}

QString datum(const QDateTime& datum, const QDateTime& ted) {
    const QDateTime mistni = datum.toLocalTime();
    if (mistni.date() == ted.toLocalTime().date()) {
        return PruvodceText::dnes(Format::cas(mistni));
    }
    return QString::number(mistni.date().day()) + QStringLiteral(". ") +
           QString::number(mistni.date().month()) + QStringLiteral(". ") + Format::cas(mistni);
}

}  // namespace kvelo::PruvodceKrokZkusebniFormat
