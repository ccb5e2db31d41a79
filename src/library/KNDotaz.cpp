/*
 * Answers a query over a list of transcripts by working on positions in that list rather than on
 * copies of the records. Positions pass through the section filter, then the word search, then the
 * sort, and only the result is turned into records. Folded texts and dates come from the shared
 * cache, indexed by the same positions, so list, texts and dates must belong together. Grouping by
 * day is a separate step over the finished order. A raised cancel flag ends a search without a
 * result, which the position form keeps apart from an empty one.
 */
#include "library/KNDotaz.h"

#include "core/Paralelne.h"
#include "library/KNDatum.h"
#include "mcp/SlozenyText.h"
#include "store/Projekt.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <vector>

namespace kvelo {

QString text(KNRazeni razeni) {
    switch (razeni) {
        case KNRazeni::nejnovejsi:
            return QStringLiteral("Nejnovější");
        case KNRazeni::nejstarsi:
            return QStringLiteral("Nejstarší");
        case KNRazeni::nejdelsi:
            return QStringLiteral("Nejdelší");
        case KNRazeni::nazev:
            return QStringLiteral("Podle názvu");
    }
    return {};
}

QString nazev(KNSkupina skupina) {
    switch (skupina) {
        case KNSkupina::dnes:
            return QStringLiteral("Dnes");
        case KNSkupina::vcera:
            return QStringLiteral("Včera");
        case KNSkupina::tyden:
            return QStringLiteral("Posledních 7\u00A0dní");
        case KNSkupina::starsi:
            return QStringLiteral("Starší");
    }
    return {};
}

KNSkupina knSkupinaPodleDnu(int dnyZpet) {
    if (dnyZpet == 0) {
        return KNSkupina::dnes;
    }
    if (dnyZpet == 1) {
        return KNSkupina::vcera;
    }
    if (dnyZpet >= 2 && dnyZpet <= 6) {
        return KNSkupina::tyden;
    }
    return KNSkupina::starsi;
}

// The text is folded before it is cut, by the same function that folds the cached texts, so both
// sides can be compared byte by byte. Runs of white space, also at the ends, yield no empty words.
QStringList knHledanaSlova(const QString& hledani) {
    QStringList slova;
    QString slovo;
    for (const QChar c : sloz(hledani)) {
        if (c.isSpace()) {
            if (!slovo.isEmpty()) {
                slova.append(std::exchange(slovo, QString()));
            }
        } else {
            slovo.append(c);
        }
    }
    if (!slovo.isEmpty()) {
        slova.append(slovo);
    }
    return slova;
}

namespace {

bool jeNezarazeny(const Prepis& p) {
    return p.projekt.isEmpty() || p.projekt == Projekt::nezarazeno;
}

// Each word must occur somewhere, in whatever order and also inside a longer word. With no words
// the answer is true.
bool obsahujeVse(const QByteArray& text, const std::vector<QByteArray>& slova) {
    return std::all_of(slova.cbegin(), slova.cend(), [&text](const QByteArray& slovo) {
        return ::memmem(text.constData(), static_cast<size_t>(text.size()), slovo.constData(),
                        static_cast<size_t>(slovo.size())) != nullptr;
    });
}

// The positions of the kept transcripts in the list's order. Sorting moves
// positions only, over keys worked out once per transcript (the dates once
// per list, in the cache): a date comparison converts local time, which over
// ten thousand records and their comparisons would take longer than the
// search.
// The start of the local day `dnu` days after the day of `ted`, in
// milliseconds since the epoch: the calendar days of dnyZpet as a number to
// compare dates with, daylight-saving days included.
qint64 zacatekDne(const QDateTime& ted, int dnu) {
    // Moving the date rather than adding 24-hour spans keeps the result at midnight across a clock
    // change. For a `ted` on 18 November, -6 gives the start of 12 November.
    return QDateTime(ted.toLocalTime().date().addDays(dnu), QTime(0, 0)).toMSecsSinceEpoch();
}

}  // namespace

bool knVSekci(const Prepis& p, const std::optional<KNSekce>& sekce, const QDateTime& ted) {
    if (!sekce) {
        return true;
    }
    switch (sekce->druh) {
        case KNSekce::Druh::vsechny:
            return true;
        case KNSekce::Druh::nezarazene:
            return jeNezarazeny(p);
        case KNSekce::Druh::tyden:
            // There is no lower limit, so a future date with its negative count belongs to the
            // section, although its day group is starsi. An invalid date counts 99 and stays out.
            // KNPoslednichSedmDni must keep giving the same answers.
            return KNDatum::dnyZpet(p.datum, ted) <= 6;
        case KNSekce::Druh::zpracovava:
            return false;
        case KNSekce::Druh::projekt:
            return p.projekt == sekce->projekt;
    }
    return false;
}

KNPoslednichSedmDni::KNPoslednichSedmDni(const QList<Prepis>& prepisy, const QDateTime& ted,
                                         KNHledaciText& cache)
    : prepisy_(prepisy), datumy_(cache.datumy(prepisy)), od_(zacatekDne(ted, -6)) {}

bool KNPoslednichSedmDni::operator()(qsizetype i) const {
    // The list of dates has a number for an invalid date as well, so validity has to be asked of
    // the record itself.
    return prepisy_.at(i).datum.isValid() && (*datumy_)[static_cast<size_t>(i)] >= od_;
}

namespace {

void serad(const QList<Prepis>& prepisy, std::vector<qsizetype>& poradi, KNRazeni razeni,
           KNHledaciText& cache) {
    const auto podleKlice = [&poradi](const auto& klic, auto mensi) {
        // Stable, so that transcripts with equal keys keep the order they came in. The comparisons
        // must therefore be strict, as greater and less are.
        std::stable_sort(poradi.begin(), poradi.end(), [&](qsizetype a, qsizetype b) {
            return mensi(klic[static_cast<size_t>(a)], klic[static_cast<size_t>(b)]);
        });
    };
    const auto klice = [&](auto hodnota) {
        // Sized for the whole list, because keys are looked up by position in `prepisy`; only the
        // places named in `poradi` are filled.
        std::vector<decltype(hodnota(prepisy.first()))> k(static_cast<size_t>(prepisy.size()));
        for (qsizetype i : poradi) {
            k[static_cast<size_t>(i)] = hodnota(prepisy.at(i));
        }
        return k;
    };
    if (poradi.empty()) {
        return;
    }
    switch (razeni) {
        case KNRazeni::nejnovejsi:
            podleKlice(*cache.datumy(prepisy), std::greater<>());
            return;
        case KNRazeni::nejstarsi:
            podleKlice(*cache.datumy(prepisy), std::less<>());
            return;
        case KNRazeni::nejdelsi:
            podleKlice(klice([](const Prepis& p) { return p.delka; }), std::greater<>());
            return;
        case KNRazeni::nazev: {
            // The file browser's order: letter case ignored, digits as numbers
            // ("Schůzka 2" before "Schůzka 10"), Czech letters in their place.
            QCollator jakoSoubory(knCS());
            jakoSoubory.setNumericMode(true);
            jakoSoubory.setCaseSensitivity(Qt::CaseInsensitive);
            // A sort key has no default constructor, so the places of transcripts that were
            // filtered out stay empty optionals.
            std::vector<std::optional<QCollatorSortKey>> k(static_cast<size_t>(prepisy.size()));
            for (qsizetype i : poradi) {
                k[static_cast<size_t>(i)] = jakoSoubory.sortKey(prepisy.at(i).nazev);
            }
            // Dereferencing is fine because the sort compares only positions from `poradi`, and
            // each of those got its key above.
            podleKlice(k, [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
            return;
        }
    }
}

}  // namespace

std::optional<std::vector<qsizetype>> knViditelnePozice(const QList<Prepis>& prepisy,
                                                        const KNDotaz& dotaz, const QDateTime& ted,
                                                        KNHledaciText& cache,
                                                        const std::atomic<bool>* zruseno,
                                                        const std::vector<qsizetype>* kandidati) {
    std::vector<qsizetype> poradi;
    const bool tyden = dotaz.sekce && dotaz.sekce->druh == KNSekce::Druh::tyden;
    // Built only for the week section, which then compares numbers; the other sections go through
    // knVSekci.
    const std::optional<KNPoslednichSedmDni> vTydnu =
        tyden ? std::make_optional<KNPoslednichSedmDni>(prepisy, ted, cache) : std::nullopt;
    const auto zvaz = [&](qsizetype i) {
        const bool patri = tyden ? (*vTydnu)(i) : knVSekci(prepisy.at(i), dotaz.sekce, ted);
        if (patri) {
            poradi.push_back(i);
        }
    };
    if (kandidati != nullptr) {
        std::for_each(kandidati->cbegin(), kandidati->cend(), zvaz);
    } else {
        for (qsizetype i = 0; i < prepisy.size(); ++i) {
            zvaz(i);
        }
    }
    const QStringList slova = knHledanaSlova(dotaz.hledani);
    if (!slova.isEmpty()) {
        // The whole list is folded, not just the positions left by the section: the texts are
        // indexed by position and remembered for the list, so the next query over it finds them
        // ready.
        const KNHledaciText::Texty texty = cache.slozene(prepisy, zruseno);
        if (!texty) {
            return std::nullopt;
        }
        std::vector<QByteArray> slovaUtf8;
        for (const QString& s : slova) {
            slovaUtf8.push_back(s.toUtf8());
        }
        // One char per position lets threads write neighbouring results at once; the packed bits
        // of vector<bool> would make those writes a data race.
        std::vector<char> shoda(poradi.size(), 0);
        Paralelne::pro(
            shoda.size(),
            [&](std::size_t i) {
                if (zruseno == nullptr || !zruseno->load(std::memory_order_relaxed)) {
                    shoda[i] =
                        obsahujeVse((*texty)[static_cast<size_t>(poradi[i])], slovaUtf8) ? 1 : 0;
                }
            },
            256);
        // Skipped positions hold 0, just like those without a match, so the flag must be checked
        // before the results are read. Otherwise a cancelled search would pass for one that found
        // less.
        if (zruseno != nullptr && zruseno->load()) {
            return std::nullopt;
        }
        std::vector<qsizetype> nalezene;
        for (size_t i = 0; i < shoda.size(); ++i) {
            if (shoda[i] != 0) {
                nalezene.push_back(poradi[i]);
            }
        }
        poradi = std::move(nalezene);
    }
    serad(prepisy, poradi, dotaz.razeni, cache);
    return poradi;
}

QList<Prepis> knViditelne(const QList<Prepis>& prepisy, const KNDotaz& dotaz, const QDateTime& ted,
                          KNHledaciText& cache, const std::atomic<bool>* zruseno) {
    const auto pozice = knViditelnePozice(prepisy, dotaz, ted, cache, zruseno);
    // Cancellation becomes an empty list here; a caller that must tell it from no match needs
    // knViditelnePozice.
    return pozice ? knNaPozicich(prepisy, *pozice) : QList<Prepis>();
}

QList<Prepis> knNaPozicich(const QList<Prepis>& prepisy, const std::vector<qsizetype>& pozice) {
    qsizetype dalsi = 0;
    // The size is compared first because a mere beginning, such as 0, 1 of three transcripts,
    // would pass the second test. That one expects 0, 1, 2 and so on, and stops at the first
    // difference: 0, 2, 1 fails at its second place.
    if (static_cast<qsizetype>(pozice.size()) == prepisy.size() &&
        std::all_of(pozice.cbegin(), pozice.cend(),
                    [&dalsi](qsizetype i) { return i == dalsi++; })) {
        return prepisy;
    }
    QList<Prepis> vysledek;
    vysledek.reserve(static_cast<qsizetype>(pozice.size()));
    for (qsizetype i : pozice) {
        vysledek.append(prepisy.at(i));
    }
    return vysledek;
}

KNSkupinyPozic knSkupinyPozic(const QList<Prepis>& prepisy, const std::vector<qsizetype>& pozice,
                              const std::vector<qint64>& datumy, const QDateTime& ted) {
    // Each transcript is placed by comparing numbers with the starts of the
    // days around now, without converting ten thousand dates.
    const auto zacatek = [&ted](int dnu) { return zacatekDne(ted, dnu); };
    const qint64 zitra = zacatek(1);
    const qint64 dnesZacatek = zacatek(0);
    const qint64 vcera = zacatek(-1);
    const qint64 predSesti = zacatek(-6);
    KNSkupinyPozic skupiny;
    for (size_t j = 0; j < pozice.size(); ++j) {
        const qsizetype i = pozice[j];
        const qint64 d = datumy[static_cast<size_t>(i)];
        KNSkupina s = KNSkupina::starsi;
        // The limits are tried from the latest to the earliest, so each branch needs only its
        // lower one. With `ted` on 18 November, 23:30 on the 17th is before the start of today but
        // not before that of yesterday, giving vcera. Tomorrow and later must be caught first, or
        // they would count as today.
        if (!prepisy.at(i).datum.isValid() || d >= zitra) {
            s = KNSkupina::starsi;
        } else if (d >= dnesZacatek) {
            s = KNSkupina::dnes;
        } else if (d >= vcera) {
            s = KNSkupina::vcera;
        } else if (d >= predSesti) {
            s = KNSkupina::tyden;
        }
        // The search covers all groups so far, not just the last one: in a list sorted by length,
        // days alternate, and today, older, today must still give two groups.
        auto it = std::find_if(skupiny.begin(), skupiny.end(),
                               [s](const auto& skupina) { return skupina.first == s; });
        if (it == skupiny.end()) {
            // What is stored is `j`, the place in the ordered list, not `i`, the position in
            // `prepisy`.
            skupiny.append({s, {static_cast<qsizetype>(j)}});
        } else {
            it->second.append(static_cast<qsizetype>(j));
        }
    }
    return skupiny;
}

KNSkupiny knSkupiny(const QList<Prepis>& prepisy, const QDateTime& ted) {
    std::vector<qsizetype> pozice(static_cast<size_t>(prepisy.size()));
    // With positions 0, 1, 2 and so on, a place in the ordered list is also an index into
    // `prepisy`, which the loop below relies on.
    std::iota(pozice.begin(), pozice.end(), 0);
    std::vector<qint64> datumy;
    datumy.reserve(pozice.size());
    for (const Prepis& p : prepisy) {
        datumy.push_back(p.datum.toMSecsSinceEpoch());
    }
    KNSkupiny skupiny;
    for (const auto& [skupina, cleny] : knSkupinyPozic(prepisy, pozice, datumy, ted)) {
        QList<Prepis> prepisySkupiny;
        for (qsizetype j : cleny) {
            prepisySkupiny.append(prepisy.at(j));
        }
        skupiny.append({skupina, prepisySkupiny});
    }
    return skupiny;
}

}  // namespace kvelo
