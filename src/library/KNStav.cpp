/*
 * Keeps what the library window is asked to show and computes the list from it. A query passes
 * through knViditelne: the section filters first, then the folded words are searched in parallel
 * through the text cache, and the hits are sorted; knSkupiny splits an ordered list by day. KNStav
 * holds the section, selection, search and order, and its signals make KNHledani run the same
 * knViditelne on its own thread, so the free functions touch no state of KNStav.
 */
#include "library/KNStav.h"

#include "core/Hodiny.h"
#include "core/Paralelne.h"
#include "core/PravidlaVlaken.h"
#include "library/KNDatum.h"
#include "library/KNPrehravac.h"
#include "mcp/SlozenyText.h"
#include "store/Knihovna.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace kvelo {

// knRazeniZTextu compares with these very strings, so a changed label also changes which texts it
// recognises.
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

std::optional<KNRazeni> knRazeniZTextu(const QString& hodnota) {
    for (KNRazeni r : knVsechnaRazeni) {
        if (text(r) == hodnota) {
            return r;
        }
    }
    return std::nullopt;
}

QString nazev(KNSkupina skupina) {
    switch (skupina) {
    case KNSkupina::dnes:
        return QStringLiteral("Dnes");
    case KNSkupina::vcera:
        return QStringLiteral("Včera");
    case KNSkupina::tyden:
        return QStringLiteral("Posledních 7 dní");
    case KNSkupina::starsi:
        return QStringLiteral("Starší");
    }
    return {};
}

std::optional<KNSkupina> knSkupinaZCisla(int cislo) {
    // The bounds repeat the numbers of KNSkupina, 0 to 3; a group added there needs them widened,
    // or its number is refused.
    if (cislo < 0 || cislo > 3) {
        return std::nullopt;
    }
    return static_cast<KNSkupina>(cislo);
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

// The whole text is folded first and then cut at white space. A word is stored only when it has
// letters, so leading, trailing and repeated spaces give no empty word, which would be found in
// every text. The last word has no space after it and is added after the loop.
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

// No project is written in two ways, as an empty name or as Projekt::nezarazeno, and both count.
bool jeNezarazeny(const Prepis& p) {
    return p.projekt.isEmpty() || p.projekt == Projekt::nezarazeno;
}

bool vSekci(const Prepis& p, const std::optional<KNSekce>& sekce, const QDateTime& ted) {
    if (!sekce) {
        return true;
    }
    switch (sekce->druh) {
    case KNSekce::Druh::vsechny:
        return true;
    case KNSekce::Druh::nezarazene:
        return jeNezarazeny(p);
    case KNSekce::Druh::tyden:
        // A negative day count passes as well, while knSkupinaPodleDnu puts the same transcript
        // under starsi.
        return KNDatum::dnyZpet(p.datum, ted) <= 6;
    case KNSekce::Druh::zpracovava:
        return false;
    case KNSekce::Druh::projekt:
        return p.projekt == sekce->projekt;
    }
    return false;
}

// Every word must occur, in whatever order and also inside a longer word: "rok" and "pl" both
// match "plan rok". Bytes can be compared directly because in UTF-8 no character begins in the
// middle of another, but both sides must be folded alike.
bool obsahujeVse(const QByteArray& text, const std::vector<QByteArray>& slova) {
    return std::all_of(slova.cbegin(), slova.cend(), [&text](const QByteArray& slovo) {
        return ::memmem(text.constData(), static_cast<size_t>(text.size()), slovo.constData(),
                        static_cast<size_t>(slovo.size())) != nullptr;
    });
}

// The sorts are stable, so transcripts with equal keys keep the order they came in, which is
// newest first for the library's list.
void serad(QList<Prepis>& prepisy, KNRazeni razeni) {
    switch (razeni) {
    case KNRazeni::nejnovejsi:
        std::stable_sort(prepisy.begin(), prepisy.end(),
                         [](const Prepis& a, const Prepis& b) { return a.datum > b.datum; });
        return;
    case KNRazeni::nejstarsi:
        std::stable_sort(prepisy.begin(), prepisy.end(),
                         [](const Prepis& a, const Prepis& b) { return a.datum < b.datum; });
        return;
    case KNRazeni::nejdelsi:
        std::stable_sort(prepisy.begin(), prepisy.end(),
                         [](const Prepis& a, const Prepis& b) { return a.delka > b.delka; });
        return;
    case KNRazeni::nazev: {
        // The file browser's order: letter case ignored, digits as numbers
        // ("Schůzka 2" before "Schůzka 10"), Czech letters in their place.
        QCollator razeni(knCS());
        razeni.setNumericMode(true);
        razeni.setCaseSensitivity(Qt::CaseInsensitive);
        // One sort key per name is made up front; comparing the keys is cheaper than collating the
        // two names again at each comparison.
        std::vector<QCollatorSortKey> klice;
        klice.reserve(static_cast<size_t>(prepisy.size()));
        for (const Prepis& p : prepisy) {
            klice.push_back(razeni.sortKey(p.nazev));
        }
        // Positions are sorted instead of records, so that a key stays at the index of its
        // transcript. For the names "B", "A" the positions become 1, 0, and the list is then built
        // in that order.
        std::vector<qsizetype> poradi(static_cast<size_t>(prepisy.size()));
        std::iota(poradi.begin(), poradi.end(), 0);
        std::stable_sort(poradi.begin(), poradi.end(), [&klice](qsizetype a, qsizetype b) {
            return klice[static_cast<size_t>(a)].compare(klice[static_cast<size_t>(b)]) < 0;
        });
        QList<Prepis> serazene;
        serazene.reserve(prepisy.size());
        for (qsizetype i : poradi) {
            serazene.append(prepisy[i]);
        }
        prepisy = std::move(serazene);
        return;
    }
    }
}

}  // namespace

QList<Prepis> knViditelne(const QList<Prepis>& prepisy, const KNDotaz& dotaz, const QDateTime& ted,
                          KNHledaciText& cache, const std::atomic<bool>* zruseno) {
    QList<Prepis> vSekciList;
    for (const Prepis& p : prepisy) {
        if (vSekci(p, dotaz.sekce, ted)) {
            vSekciList.append(p);
        }
    }
    const QStringList slova = knHledanaSlova(dotaz.hledani);
    QList<Prepis> vysledek;
    // A blank search never reaches the cache or the threads; the section's transcripts only need
    // sorting.
    if (slova.isEmpty()) {
        vysledek = std::move(vSekciList);
    } else {
        std::vector<QByteArray> slovaUtf8;
        for (const QString& s : slova) {
            slovaUtf8.push_back(s.toUtf8());
        }
        // One char per transcript, not vector<bool>: that packs neighbours into shared bytes, and
        // threads writing them at once would race.
        std::vector<char> shoda(static_cast<size_t>(vSekciList.size()), 0);
        Paralelne::pro(
            shoda.size(),
            [&](std::size_t i) {
                // Skipped transcripts keep 0 and look like misses. A relaxed read is enough here,
                // because it only saves work and the check after the loop decides about the
                // result.
                if (zruseno != nullptr && zruseno->load(std::memory_order_relaxed)) {
                    return;
                }
                // Read through at(), since a non-const access could detach the shared list from
                // several threads at once.
                shoda[i] = obsahujeVse(cache.slozeny(vSekciList.at(static_cast<qsizetype>(i))),
                                       slovaUtf8)
                               ? 1
                               : 0;
            },
            64);
        // A partial result is dropped. An empty list also means that nothing was found, so the
        // caller has to read the flag itself, as KNHledani::smycka does.
        if (zruseno != nullptr && zruseno->load()) {
            return {};
        }
        // Collected on one thread by position, so the hits keep the order of the input whichever
        // thread finished first.
        for (size_t i = 0; i < shoda.size(); ++i) {
            if (shoda[i] != 0) {
                vysledek.append(vSekciList[static_cast<qsizetype>(i)]);
            }
        }
    }
    serad(vysledek, dotaz.razeni);
    return vysledek;
}

QList<std::pair<KNSkupina, QList<Prepis>>> knSkupiny(const QList<Prepis>& prepisy,
                                                     const QDateTime& ted) {
    QList<std::pair<KNSkupina, QList<Prepis>>> skupiny;
    for (const Prepis& p : prepisy) {
        const KNSkupina s = knSkupinaPodleDnu(KNDatum::dnyZpet(p.datum, ted));
        // The whole list of groups is searched, not just the last one, since an order by length or
        // name mixes the days. Day counts 0, 9, 0 give dnes with two transcripts, then starsi with
        // one.
        auto it = std::find_if(skupiny.begin(), skupiny.end(),
                               [s](const auto& skupina) { return skupina.first == s; });
        if (it == skupiny.end()) {
            skupiny.append({s, {p}});
        } else {
            it->second.append(p);
        }
    }
    return skupiny;
}

KNStav::KNStav(std::unique_ptr<PrehravacZvuku> zvuk, QObject* rodic)
    : QObject(rodic),
      prehravac_(std::make_unique<KNPrehravac>(std::move(zvuk))),
      hledaciText_(std::make_shared<KNHledaciText>()) {}

// Defined here because the header only declares KNPrehravac, and unique_ptr needs the complete
// type to delete it.
KNStav::~KNStav() = default;

KNStav& KNStav::shared() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // Never deleted, so no destructor runs at program exit, when the Qt application may already be
    // gone.
    static KNStav* stav = new KNStav();
    return *stav;
}

void KNStav::nastavSekci(const std::optional<KNSekce>& sekce) {
    if (sekce_ != sekce) {
        // The value is stored before the signal, here and in the other setters: KNHledani reads
        // dotaz() in its slot and would otherwise search for the old state.
        sekce_ = sekce;
        emit sekceChanged();
    }
}

void KNStav::nastavVyber(const QSet<QString>& vyber) {
    if (vyber_ != vyber) {
        vyber_ = vyber;
        emit vyberChanged();
    }
}

void KNStav::nastavHledani(const QString& hledani) {
    if (hledani_ != hledani) {
        hledani_ = hledani;
        emit hledaniChanged();
    }
}

void KNStav::nastavRazeni(KNRazeni razeni) {
    if (razeni_ != razeni) {
        razeni_ = razeni;
        emit razeniChanged();
    }
}

void KNStav::nastavPosledniSmazani(const std::optional<KNSmazani>& smazani) {
    if (posledniSmazani_ != smazani) {
        posledniSmazani_ = smazani;
        emit posledniSmazaniChanged();
    }
}

// The selection is set last, so whoever hears vyberChanged already finds the search cleared and
// the section settled. An id the library does not know leaves the section alone but is still
// selected. Without a section all transcripts are shown, so there is nothing to leave.
void KNStav::vyber(const QString& id) {
    KVELO_JEN_HLAVNI_VLAKNO();
    nastavHledani(QString());
    if (const auto p = Knihovna::shared().prepis(id); p && sekce_) {
        const bool zustava =
            sekce_->druh != KNSekce::Druh::zpracovava && vSekci(*p, sekce_, Hodiny::ted());
        if (!zustava) {
            nastavSekci(KNSekce::vsechny());
        }
    }
    nastavVyber({id});
}

QString KNStav::text(const Prepis& prepis) const {
    return hledaciText_->text(prepis);
}

QList<Prepis> KNStav::viditelne(const QList<Prepis>& prepisy) const {
    // Runs without a cancel flag, so the calling thread waits for the full result.
    return knViditelne(prepisy, dotaz(), Hodiny::ted(), *hledaciText_);
}

QList<std::pair<KNSkupina, QList<Prepis>>> KNStav::skupiny(const QList<Prepis>& prepisy) const {
    // Expects a list already in display order, such as the result of viditelne. The time is read
    // at each call, so after midnight the same list can fall into other groups.
    return knSkupiny(prepisy, Hodiny::ted());
}

}  // namespace kvelo
