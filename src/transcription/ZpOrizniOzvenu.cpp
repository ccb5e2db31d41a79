#include "transcription/ZpOrizniOzvenu.h"

#include "core/Unicode.h"
#include "transcription/ZpShoda.h"
#include "transcription/ZpStopSlova.h"
#include "transcription/ZpText.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace kvelo {

namespace {

const size_t minSlovKOriznuti = 4;

QStringList obracene(const QStringList& slova) {
    QStringList vysledek(slova.rbegin(), slova.rend());
    return vysledek;
}

// How many leading own words echo the other side: the longest prefix that is
// mostly the other side's words, holds at least two of their content words,
// and after which the rest of the segment is mostly the user's own.
size_t zacatekOzveny(const QStringList& vlastni, const QStringList& druhych) {
    const ZpTabulka t = zpLCSTabulka(vlastni, druhych);
    const QSet<QString> slovaDruhych(druhych.begin(), druhych.end());
    const size_t posledniSloupec = static_cast<size_t>(druhych.size());
    const size_t pocet = static_cast<size_t>(vlastni.size());

    std::vector<size_t> kandidati;
    int obsahovych = 0;
    for (size_t i = 1; i < pocet; ++i) {
        const QString& slovo = vlastni[static_cast<qsizetype>(i) - 1];
        if (!zpStopSlova().contains(slovo) && slovaDruhych.contains(slovo)) {
            ++obsahovych;
        }
        const int shod = t(i, posledniSloupec);
        if (i >= 3 && obsahovych >= 2 && shod == t(i - 1, posledniSloupec) + 1 &&
            0.8 * static_cast<double>(i) <= shod) {
            kandidati.push_back(i);
        }
    }
    if (kandidati.empty()) {
        return 0;
    }
    // Cell (i, j) of the reversed lists' table is the common length of the
    // last i own words and the last j words of the other side.
    const ZpTabulka zbytky = zpLCSTabulka(obracene(vlastni), obracene(druhych));
    for (auto i = kandidati.rbegin(); i != kandidati.rend(); ++i) {
        const int shod = t(*i, posledniSloupec);
        size_t j = 0;
        while (t(*i, j) != shod) {
            ++j;
        }
        const int zbytekShod = zbytky(pocet - *i, posledniSloupec - j);
        if (0.5 * static_cast<double>(pocet - *i) > zbytekShod) {
            return *i;
        }
    }
    return 0;
}

QString sVelkymPocatkem(const QString& text) {
    const QString prvni = Unicode::prvniZnaky(text, 1);
    const std::vector<char32_t> skalary = Unicode::skalary(prvni);
    if (skalary.empty() || QChar::category(skalary.front()) != QChar::Letter_Lowercase) {
        return text;
    }
    return prvni.toUpper() + text.mid(prvni.size());
}

}  // namespace

ZpUsek zpOrizniOzvenu(const ZpUsek& usek, const QStringList& slovaDruheStrany,
                      const ZpOtazka<bool>& tichy, const ZpOtazka<double>& ubrano) {
    if (slovaDruheStrany.isEmpty()) {
        return usek;
    }
    const QStringList slova = usek.text.split(QLatin1Char(' '));
    QStringList kusy;
    std::vector<qsizetype> slovoKusu;
    for (qsizetype k = 0; k < slova.size(); ++k) {
        for (const QString& kus :
             zpNormalizuj(slova[k]).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            kusy.append(kus);
            slovoKusu.push_back(k);
        }
    }
    if (static_cast<size_t>(kusy.size()) < minSlovKOriznuti) {
        return usek;
    }

    const qsizetype pocetKusu = kusy.size();
    size_t zacatek = zacatekOzveny(kusy, slovaDruheStrany);
    size_t konec = zacatekOzveny(obracene(kusy), obracene(slovaDruheStrany));
    // An echo at both ends that covers everything is only the larger of them.
    if (zacatek + konec >= static_cast<size_t>(pocetKusu)) {
        if (zacatek < konec) {
            zacatek = 0;
        } else {
            konec = 0;
        }
    }

    const qsizetype pocet = slova.size();
    qsizetype prvni = zacatek == 0 ? 0 : slovoKusu[zacatek - 1] + 1;
    qsizetype posledni =
        konec == 0 ? pocet - 1 : slovoKusu[static_cast<size_t>(pocetKusu) - konec] - 1;

    const double delka = std::max(usek.konec - usek.od, zpNejmensiDelkaUseku);
    const auto zacatekSlova = [&](qsizetype k) {
        return usek.od + delka * static_cast<double>(k) / static_cast<double>(pocet);
    };
    // A cut stands unless the levels show the user's own voice there; a
    // question without an answer keeps it.
    const auto jeVlastniHlas = [&](double od, double doCasu) {
        if (tichy) {
            const std::optional<bool> ticho = tichy(od, doCasu);
            if (ticho && !*ticho) {
                return true;
            }
        }
        if (ubrano) {
            const std::optional<double> ubranoDb = ubrano(od, doCasu);
            return ubranoDb && *ubranoDb < zpNejmensiUbytekOzvenyDb;
        }
        return false;
    };
    if (zacatek > 0 && jeVlastniHlas(usek.od, zacatekSlova(prvni))) {
        prvni = 0;
    }
    if (konec > 0 && jeVlastniHlas(zacatekSlova(posledni + 1), usek.konec)) {
        posledni = pocet - 1;
    }
    if ((prvni == 0 && posledni == pocet - 1) || posledni < prvni) {
        return usek;
    }

    const QString text = zpUhladText(slova.mid(prvni, posledni - prvni + 1).join(QLatin1Char(' ')));
    if (!zpMaAlfanumericke(text)) {
        return usek;
    }
    const double od = zacatekSlova(prvni);
    return {usek.stopa, od, std::max(od, zacatekSlova(posledni + 1)), sVelkymPocatkem(text)};
}

}  // namespace kvelo
