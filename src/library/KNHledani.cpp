#include "library/KNHledani.h"

#include "core/Hodiny.h"
#include "core/Paralelne.h"
#include "core/PravidlaVlaken.h"
#include "store/Knihovna.h"

#include <QMetaObject>

namespace kvelo {

KNHledani::KNHledani(KNStav& stav, Knihovna* knihovna, QObject* rodic)
    : QObject(rodic), stav_(stav), cache_(stav.hledaciText()) {
    connect(&stav_, &KNStav::hledaniChanged, this, &KNHledani::hledejZnovu);
    connect(&stav_, &KNStav::sekceChanged, this, &KNHledani::hledejZnovu);
    connect(&stav_, &KNStav::razeniChanged, this, &KNHledani::hledejZnovu);
    if (knihovna != nullptr) {
        connect(knihovna, &Knihovna::prepisyChanged, this,
                [this, knihovna] { hledej(knihovna->prepisy()); });
        prepisy_ = knihovna->prepisy();
    }
    vlakno_ = std::thread([this] { smycka(); });
    if (knihovna != nullptr) {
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
    {
        const Zamek drzeni(zamek_);
        // Only the newest query matters: an older one still waiting is
        // replaced, and one running stops.
        dalsi_ = Ukol{++poradi_, prepisy_, stav_.dotaz()};
        zruseno_ = true;
    }
    podminka_.notify_all();
}

void KNHledani::smycka() {
    for (;;) {
        Ukol ukol;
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
        }
        QList<Prepis> vysledek =
            knViditelne(ukol.prepisy, ukol.dotaz, Hodiny::ted(), *cache_, &zruseno_);
        if (zruseno_) {
            continue;
        }
        QMetaObject::invokeMethod(
            this,
            [this, poradi = ukol.poradi, vysledek = std::move(vysledek)]() mutable {
                if (poradi != poradi_) {
                    return;
                }
                viditelne_ = std::move(vysledek);
                emit viditelneChanged();
            },
            Qt::QueuedConnection);
        // Read only through at(): the list is shared with the main thread, and
        // a non-const access would copy it on every thread at once.
        // Until the user types, the texts are folded ahead, so that the first
        // letter typed is answered as fast as the next ones. A new query
        // stops it.
        Paralelne::pro(
            static_cast<std::size_t>(ukol.prepisy.size()),
            [&](std::size_t i) {
                if (!zruseno_.load(std::memory_order_relaxed)) {
                    cache_->slozeny(ukol.prepisy.at(static_cast<qsizetype>(i)));
                }
            },
            64);
    }
}

}  // namespace kvelo
