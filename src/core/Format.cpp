#include "core/Format.h"

#include "core/Unicode.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kvelo::Format {

namespace {

const QString vzorIdSeance = QStringLiteral("yyyyMMdd-HHmmss");
const QString vzorSouboru = QStringLiteral("yyyy-MM-dd HHmm");

// Callers pass durations measured from recordings; anything that is not a
// finite number within 64 bits is clamped rather than left undefined.
qint64 naCele(double hodnota) {
    if (std::isnan(hodnota)) {
        return 0;
    }
    constexpr double hranice = 9.2e18;
    return static_cast<qint64>(std::clamp(hodnota, -hranice, hranice));
}

std::optional<QDateTime> podleVzoru(const QString& text, const QString& vzor) {
    // Qt's fixed-pattern parsing uses the C locale: Western digits and the
    // Gregorian calendar, as the identifiers need.
    QDateTime datum = QDateTime::fromString(text, vzor);
    if (!datum.isValid()) {
        return std::nullopt;
    }
    return datum;
}

const QChar nbsp(0x00A0);

QString dveCislice(qint64 n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString iso(const QDateTime& datum) {
    const qint64 sekundy = datum.toSecsSinceEpoch();
    // The text holds the offset in whole minutes only, while a zone's local
    // mean time of old dates has seconds (Prague before 1891: +00:57:44).
    // The time is written in the offset cut to whole minutes, so the text
    // still names the same instant.
    int posun = datum.toLocalTime().offsetFromUtc();
    posun -= posun % 60;
    const QDateTime vPasmu = posun == 0
                                 ? QDateTime::fromSecsSinceEpoch(sekundy, Qt::UTC)
                                 : QDateTime::fromSecsSinceEpoch(sekundy, Qt::OffsetFromUTC, posun);
    return vPasmu.toString(Qt::ISODate);
}

std::optional<QDateTime> zIso(const QString& text) {
    QDateTime datum = QDateTime::fromString(text, Qt::ISODate);
    if (!datum.isValid() || datum.timeSpec() == Qt::LocalTime) {
        return std::nullopt;
    }
    return datum;
}

QString idSeance(const QDateTime& datum) {
    return datum.toLocalTime().toString(vzorIdSeance);
}

std::optional<QDateTime> zIdSeance(const QString& text) {
    return podleVzoru(text, vzorIdSeance);
}

QString souborDatum(const QDateTime& datum) {
    return datum.toLocalTime().toString(vzorSouboru);
}

std::optional<QDateTime> zSouboruDatum(const QString& text) {
    return podleVzoru(text, vzorSouboru);
}

QString datumCesky(const QDateTime& datum) {
    // The numbers as the Czech locale writes them in "d. M. yyyy H:mm": its
    // formatter takes most of the time of INDEX.md of a large library.
    const QDateTime mistni = datum.toLocalTime();
    const QDate den = mistni.date();
    if (!mistni.isValid() || den.year() < 1000 || den.year() > 9999) {
        return Unicode::cesky().toString(mistni, QStringLiteral("d. M. yyyy H:mm"));
    }
    const QTime cas = mistni.time();
    return QString::number(den.day()) + QStringLiteral(". ") + QString::number(den.month()) +
           QStringLiteral(". ") + QString::number(den.year()) + QLatin1Char(' ') +
           QString::number(cas.hour()) + QLatin1Char(':') + dveCislice(cas.minute());
}

QString cas(const QDateTime& datum) {
    return Unicode::cesky().toString(datum.toLocalTime(), QStringLiteral("H:mm"));
}

const QString& tvarCesky(qint64 pocet, const QString& jeden, const QString& dvaAzCtyri,
                         const QString& ostatni) {
    if (pocet == 1) {
        return jeden;
    }
    return pocet >= 2 && pocet <= 4 ? dvaAzCtyri : ostatni;
}

QString casovaZnacka(double sekundy) {
    const qint64 s = std::max<qint64>(naCele(std::floor(sekundy)), 0);
    return dveCislice(s / 3600) + QLatin1Char(':') + dveCislice(s % 3600 / 60) + QLatin1Char(':') +
           dveCislice(s % 60);
}

QString delka(double sekundy) {
    const qint64 s = naCele(std::round(sekundy));  // std::round rounds halves away from zero
    if (s <= 59) {
        return QString::number(s) + QStringLiteral(" s");
    }
    const qint64 minuty = s % 3600 / 60;
    if (s < 3600) {
        return QString::number(minuty) + QStringLiteral(" min");
    }
    return QString::number(s / 3600) + QStringLiteral(" h ") + QString::number(minuty) +
           QStringLiteral(" min");
}

QString stopky(double sekundy) {
    const qint64 s = std::max<qint64>(naCele(std::trunc(sekundy)), 0);
    if (s < 3600) {
        return QString::number(s / 60) + QLatin1Char(':') + dveCislice(s % 60);
    }
    return QString::number(s / 3600) + QLatin1Char(':') + dveCislice(s % 3600 / 60) +
           QLatin1Char(':') + dveCislice(s % 60);
}

QString velikost(qint64 bajty) {
    const QLocale& cesky = Unicode::cesky();
    if (bajty < 1000) {
        // Czech has three forms: 1 bajt, 2–4 bajty, 0 and 5 on bajtů.
        const QString tvar = bajty == 1                  ? QStringLiteral("bajt")
                             : bajty >= 2 && bajty <= 4 ? QStringLiteral("bajty")
                                                        : QStringLiteral("bajtů");
        return cesky.toString(std::max<qint64>(bajty, 0)) + nbsp + tvar;
    }
    // One more decimal from megabytes on and two from gigabytes, as file
    // managers show them.
    static constexpr std::array<const char*, 5> jednotky{"kB", "MB", "GB", "TB", "PB"};
    double hodnota = double(bajty) / 1000.0;
    std::size_t jednotka = 0;
    while (hodnota >= 999.95 && jednotka + 1 < jednotky.size()) {
        hodnota /= 1000.0;
        ++jednotka;
    }
    const int mist = jednotka == 0 ? 0 : (jednotka == 1 ? 1 : 2);
    QString text = cesky.toString(hodnota, 'f', mist);
    if (mist > 0) {
        const QString desetinna = cesky.decimalPoint();
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(desetinna)) {
            text.chop(desetinna.size());
        }
    }
    return text + nbsp + QLatin1String(jednotky[jednotka]);
}

QString procenta(double podil) {
    const double sto = std::isfinite(podil) ? std::round(podil * 100) : 0.0;
    return QString::number(naCele(sto)) + nbsp + QLatin1Char('%');
}

}  // namespace kvelo::Format
