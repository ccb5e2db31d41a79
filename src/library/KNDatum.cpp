/*
 * Turns the difference between two moments into the short Czech labels of a list and puts counts
 * into words. The day count comes first: both times become local calendar dates, and the label is
 * chosen from the number of days between them. The same count feeds knSkupinaPodleDnu, so a label
 * and its day group rest on one rule. The self-test runs fixed dates through label, count and
 * group together and returns a text for each disagreement.
 */
#include "library/KNDatum.h"

#include "core/Format.h"
#include "core/Unicode.h"
#include "library/KNDotaz.h"

#include <QRegularExpression>

#include <array>

namespace kvelo {

namespace {

const QChar nbsp(0x00A0);

QString denAMesic(const QDate& den) {
    return QString::number(den.day()) + QLatin1Char('.') + nbsp + QString::number(den.month()) +
           QLatin1Char('.');
}

}  // namespace

const QLocale& knCS() {
    return Unicode::cesky();
}

QString knSklon(qint64 pocet, const QString& jeden, const QString& dvaAzCtyri,
                const QString& ostatni) {
    // The form of the noun is chosen from the number itself, so rewriting the separators in the
    // text cannot affect it.
    QString cislo = knCS().toString(pocet);
    // The locale data group Czech thousands with a no-break space; some
    // versions of them use the narrow one, which many fonts lack.
    cislo.replace(QChar(0x202F), nbsp);
    return cislo + nbsp + Format::tvarCesky(pocet, jeden, dvaAzCtyri, ostatni);
}

namespace KNDatum {

int dnyZpet(const QDateTime& datum, const QDateTime& ted) {
    if (!datum.isValid() || !ted.isValid()) {
        // 99 lies beyond the six days that the labels, the groups and the week section accept, so
        // an invalid time counts as old.
        return 99;
    }
    // Whole local days, so the days of a daylight-saving change count as one.
    return static_cast<int>(datum.toLocalTime().date().daysTo(ted.toLocalTime().date()));
}

QString relativni(const QDateTime& datum, const QDateTime& ted) {
    const int d = dnyZpet(datum, ted);
    if (d == 0) {
        return QStringLiteral("Dnes") + nbsp + Format::cas(datum);
    }
    if (d == 1) {
        return QStringLiteral("Včera") + nbsp + Format::cas(datum);
    }
    const QDate den = datum.toLocalTime().date();
    // This comes before the year is looked at: seen from 2 January 2026, 31 December 2025 is two
    // days back and reads "St 31. 12." without a year; from 10 January it reads "31. 12. 2025".
    if (d >= 2 && d <= 6) {
        static const std::array<QString, 7> zkratky = {
            QStringLiteral("Po"), QStringLiteral("Út"), QStringLiteral("St"), QStringLiteral("Čt"),
            QStringLiteral("Pá"), QStringLiteral("So"), QStringLiteral("Ne")};
        // Qt numbers the days from 1 for Monday to 7 for Sunday, hence the minus one. Both dates
        // are valid here, as an invalid one would have given 99.
        return zkratky.at(static_cast<size_t>(den.dayOfWeek() - 1)) + nbsp + denAMesic(den);
    }
    if (den.year() == ted.toLocalTime().date().year()) {
        return denAMesic(den);
    }
    return denAMesic(den) + nbsp + QString::number(den.year());
}

QStringList samotest() {
    // Five numbers: year, month, day, hour, minute, in the local time zone.
    const auto datum = [](const QString& text) {
        const QStringList c =
            text.split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts);
        const QDateTime vysledek(QDate(c.value(0).toInt(), c.value(1).toInt(), c.value(2).toInt()),
                                 QTime(c.value(3).toInt(), c.value(4).toInt()));
        return vysledek.isValid() ? vysledek : QDateTime::currentDateTime();
    };
    struct Radek {
        const char* datum;
        const char* text;
        KNSkupina skupina;
    };
    static const std::array<Radek, 7> radky = {{
        {"2026-11-18 09:05", "Dnes\u00a09:05", KNSkupina::dnes},
        {"2026-11-17 23:30", "Včera\u00a023:30", KNSkupina::vcera},
        {"2026-11-16 08:00", "Po\u00a016.\u00a011.", KNSkupina::tyden},
        {"2026-11-15 11:30", "Ne\u00a015.\u00a011.", KNSkupina::tyden},
        {"2026-11-12 08:15", "Čt\u00a012.\u00a011.", KNSkupina::tyden},
        {"2026-11-11 16:00", "11.\u00a011.", KNSkupina::starsi},
        {"2025-11-12 10:00", "12.\u00a011.\u00a02025", KNSkupina::starsi},
    }};
    const QDateTime ted = datum(QStringLiteral("2026-11-18 14:00"));
    QStringList chyby;
    for (const Radek& r : radky) {
        const QString text = QString::fromUtf8(r.datum);
        const QDateTime kdy = datum(text);
        const QString ocekavany = QString::fromUtf8(r.text);
        const QString ziskany = relativni(kdy, ted);
        if (ziskany != ocekavany) {
            chyby.append(QStringLiteral("relativni(") + text + QStringLiteral(") = „") + ziskany +
                         QStringLiteral("“, čekal jsem „") + ocekavany + QStringLiteral("“"));
        }
        const int d = dnyZpet(kdy, ted);
        const KNSkupina skupina = knSkupinaPodleDnu(d);
        if (skupina != r.skupina) {
            chyby.append(QStringLiteral("skupina(") + text + QStringLiteral(") = ") +
                         nazev(skupina) + QStringLiteral(", čekal jsem ") + nazev(r.skupina));
        }
        // A row passes when exactly one holds: fewer than seven days, or the group starsi. A
        // future date would break this, since its negative count is below 7 while its group is
        // starsi; the table has none.
        if ((d < 7) == (r.skupina == KNSkupina::starsi)) {
            chyby.append(QStringLiteral("vPoslednich7Dnech(") + text +
                         QStringLiteral(") nesedí se skupinou"));
        }
    }
    return chyby;
}

}  // namespace KNDatum
}  // namespace kvelo
