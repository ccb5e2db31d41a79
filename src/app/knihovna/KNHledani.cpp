#include "app/knihovna/KNHledani.h"

#include "app/knihovna/KNStav.h"
#include "core/Hodiny.h"
#include "core/PravidlaVlaken.h"
#include "store/Knihovna.h"

#include <QMetaObject>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace kvelo {

KNHledani::KNHledani(KNStav& stav, Knihovna* knihovna, QObject* rodic)
    : QObject(rodic), stav_(stav) {
    connect(&stav_, &KNStav::hledaniChanged, this, &KNHledani::hledejZnovu);
    connect(&stav_, &KNStav::sekceChanged, this, &KNHledani::hledejZnovu);
    connect(&stav_, &KNStav::razeniChanged, this, &KNHledani::hledejZnovu);
    if (knihovna != nullptr) {
        connect(knihovna, &Knihovna::prepisyChanged, this,
                [this, knihovna] { hledej(knihovna->prepisy()); });
        prepisy_ = knihovna->prepisy();
    }
    vlakno_ = std::thread([this] { smycka(); });
    if (knihovna != nullptr && !hledejHned()) {
        hledejZnovu();
    }
}

KNHledani::~KNHledani() {
    {
        const Zamek drzeni(zamek_);
        konec_ = true;
        zruseno_ = true;
    }
    podminka_.notify_all();
    vlakno_.join();
}

void KNHledani::hledej(const QList<Prepis>& prepisy) {
    prepisy_ = prepisy;
    hledejZnovu();
}

void KNHledani::hledejZnovu() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (spi_) {
        return;
    }
    denHledani_ = Hodiny::ted().toLocalTime().date();
    {
        const Zamek drzeni(zamek_);
        // Only the newest query matters: an older one still waiting is
        // replaced, and one running stops.
        dalsi_ = Ukol{++poradi_, prepisy_, stav_.dotaz(), stav_.hledaciText()};
        zruseno_ = true;
    }
    podminka_.notify_all();
}

void KNHledani::uspi() {
    KVELO_JEN_HLAVNI_VLAKNO();
    spi_ = true;
    {
        const Zamek drzeni(zamek_);
        ++poradi_;
        dalsi_.reset();
        zruseno_ = true;
    }
    podminka_.notify_all();
}

void KNHledani::probud() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (spi_) {
        spi_ = false;
        hledejZnovu();
    }
}

void KNHledani::hledejPoZmeneDne() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (Hodiny::ted().toLocalTime().date() != denHledani_) {
        hledejZnovu();
    }
}

bool KNHledani::hledejHned() {
    KVELO_JEN_HLAVNI_VLAKNO();
    const KNDotaz dotaz = stav_.dotaz();
    if (!knHledanaSlova(dotaz.hledani).isEmpty()) {
        return false;
    }
    const QDateTime ted = Hodiny::ted();
    denHledani_ = ted.toLocalTime().date();
    std::shared_ptr<KNHledaciText> cache = stav_.hledaciText();
    auto pozice = knViditelnePozice(prepisy_, dotaz, ted, *cache);
    viditelne_ = knNaPozicich(prepisy_, *pozice);
    skupiny_ = {};
    if (dotaz.razeni == KNRazeni::nejnovejsi || dotaz.razeni == KNRazeni::nejstarsi) {
        skupiny_ = knSkupinyPozic(prepisy_, *pozice, *cache->datumy(prepisy_), ted);
    }
    {
        const Zamek drzeni(zamek_);
        dalsi_ = Ukol{++poradi_, prepisy_, dotaz, std::move(cache), std::move(pozice)};
        zruseno_ = true;
    }
    podminka_.notify_all();
    return true;
}

namespace {

// Whether every transcript the new words find was found by the old ones:
// each old word lies inside one of the new words. Typing on at the end of a
// word, or adding a word, narrows the search like that.
bool zuzuje(const QStringList& stara, const QStringList& nova) {
    return std::all_of(stara.cbegin(), stara.cend(), [&nova](const QString& s) {
        return std::any_of(nova.cbegin(), nova.cend(),
                           [&s](const QString& n) { return n.contains(s); });
    });
}

}  // namespace

void KNHledani::smycka() {
    // Below the main thread: on a busy machine the searching threads (those
    // Paralelne starts inherit it) must not take the main thread's turn, or
    // the window would stutter while the user types.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
    // The last finished search: its transcripts, its query and the
    // positions it found.
    struct Posledni {
        QList<Prepis> prepisy;
        KNDotaz dotaz;
        std::vector<qsizetype> pozice;
    };
    std::optional<Posledni> posledni;
    for (;;) {
        Ukol ukol;
        QList<Prepis> stary;
        {
            Zamek drzeni(zamek_);
            while (!konec_ && !dalsi_) {
                drzeni.cekej(podminka_);
            }
            if (konec_) {
                return;
            }
            ukol = std::move(*dalsi_);
            dalsi_.reset();
            zruseno_ = false;
            stary = std::exchange(odpad_, {});
        }
        // The list the main thread showed before is freed here, outside the
        // lock the main thread takes to hand it over.
        stary = {};
        if (ukol.nalezeno) {
            posledni = Posledni{ukol.prepisy, ukol.dotaz, std::move(*ukol.nalezeno)};
            ukol.cache->slozene(ukol.prepisy, &zruseno_);
            continue;
        }
        // A narrower query over the same transcripts looks only at what the
        // last one found.
        const bool uzsi =
            posledni && posledni->prepisy.constData() == ukol.prepisy.constData() &&
            posledni->prepisy.size() == ukol.prepisy.size() &&
            posledni->dotaz.sekce == ukol.dotaz.sekce &&
            posledni->dotaz.razeni == ukol.dotaz.razeni &&
            zuzuje(knHledanaSlova(posledni->dotaz.hledani), knHledanaSlova(ukol.dotaz.hledani));
        auto pozice = knViditelnePozice(ukol.prepisy, ukol.dotaz, Hodiny::ted(), *ukol.cache,
                                        &zruseno_,
                                        uzsi ? &posledni->pozice : nullptr);
        if (!pozice || zruseno_) {
            continue;
        }
        QList<Prepis> vysledek = knNaPozicich(ukol.prepisy, *pozice);
        KNSkupinyPozic skupiny;
        if (ukol.dotaz.razeni == KNRazeni::nejnovejsi || ukol.dotaz.razeni == KNRazeni::nejstarsi) {
            skupiny =
                knSkupinyPozic(ukol.prepisy, *pozice, *ukol.cache->datumy(ukol.prepisy),
                               Hodiny::ted());
        }
        posledni = Posledni{ukol.prepisy, ukol.dotaz, std::move(*pozice)};
        QMetaObject::invokeMethod(
            this,
            [this, poradi = ukol.poradi, vysledek = std::move(vysledek),
             skupiny = std::move(skupiny)]() mutable {
                if (poradi != poradi_) {
                    return;
                }
                std::swap(viditelne_, vysledek);
                std::swap(skupiny_, skupiny);
                emit viditelneChanged();
                // Ten thousand records take a few milliseconds to let go of:
                // the worker does it.
                const Zamek drzeni(zamek_);
                odpad_ = std::move(vysledek);
            },
            Qt::QueuedConnection);
        // Until the user types, the texts are folded ahead, so that the first
        // letter typed is answered as fast as the next ones; a new query stops
        // it.
        ukol.cache->slozene(ukol.prepisy, &zruseno_);
    }
}

}  // namespace kvelo
