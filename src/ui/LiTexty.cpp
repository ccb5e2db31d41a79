#include "ui/LiTexty.h"

#include "core/Format.h"
#include "processing/Zpracovani.h"

#include <array>
#include <cmath>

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
    const qint64 dni = den.daysTo(dnes);
    if (dni == 0) {
        return QStringLiteral("Dnes ") + cas;
    }
    if (dni == 1) {
        return QStringLiteral("Včera ") + cas;
    }
    const QString denAMesic =
        QString::number(den.day()) + QStringLiteral(". ") + QString::number(den.month()) + '.';
    if (dni >= 2 && dni <= 6) {
        // Qt counts Monday as 1 and Sunday as 7.
        static const std::array<QString, 7> zkratky{
            QStringLiteral("Ne"), QStringLiteral("Po"), QStringLiteral("Út"), QStringLiteral("St"),
            QStringLiteral("Čt"), QStringLiteral("Pá"), QStringLiteral("So")};
        return zkratky[den.dayOfWeek() % 7] + ' ' + denAMesic;
    }
    if (den.year() == dnes.year()) {
        return denAMesic;
    }
    return denAMesic + ' ' + QString::number(den.year());
}

namespace LiTextyZpracovani {

QString nadpis(const QList<Seance>& seance) {
    for (const Seance& s : seance) {
        if (s.stav != StavSeance::chyba) {
            return zpracovavaSe;
        }
    }
    return potrebujePozornost;
}

QString titulek(const Seance& seance) {
    if (seance.aplikace && !seance.aplikace->isEmpty()) {
        return *seance.aplikace;
    }
    if (seance.zdroj == QStringLiteral("import")) {
        return QStringLiteral("Importovaný soubor");
    }
    if (seance.zdroj == QStringLiteral("iphone")) {
        return QStringLiteral("Nahrávka z iPhonu");
    }
    if (seance.zdroj == QStringLiteral("diktafon")) {
        return QStringLiteral("Nahrávka z diktafonu");
    }
    return QStringLiteral("Nahrávka");
}

QString krok(const Seance& seance, bool pozastaveno) {
    switch (seance.stav) {
        case StavSeance::nahrava:
        case StavSeance::ceka:
            return seance.krok == Zpracovani::krokCekaNaModel ? Zpracovani::krokCekaNaModel
                                                              : cekaNaPrepis;
        case StavSeance::zpracovava:
        case StavSeance::hotovo:
            if (pozastaveno && seance.krok &&
                seance.krok->startsWith(QStringLiteral("Přepisuji"))) {
                return pockaNaKonec;
            }
            return seance.krok.value_or(bezKroku);
        case StavSeance::chyba:
            break;
    }
    return {};
}

QString procenta(double postup) {
    return QString::number(std::lround(postup * 100)) + QStringLiteral(" %");
}

}  // namespace LiTextyZpracovani
}  // namespace kvelo
