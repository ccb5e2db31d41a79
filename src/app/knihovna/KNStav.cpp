/*
 * Holds what the library window shows and announces changes of it. The setters store the new value
 * before they emit, so a slot that reads the state back sees it. The list methods combine this
 * state with the current time and the shared cache of folded texts.
 */
#include "app/knihovna/KNStav.h"

#include "core/Hodiny.h"
#include "core/PravidlaVlaken.h"
#include "library/KNPrehravac.h"
#include "store/Knihovna.h"

#include <utility>

namespace kvelo {

KNStav::KNStav(std::unique_ptr<PrehravacZvuku> zvuk, QObject* rodic)
    : QObject(rodic), prehravac_(std::make_unique<KNPrehravac>(std::move(zvuk))) {}

// Defined here because destroying the player through its unique_ptr needs the complete type, which
// the header only declares.
KNStav::~KNStav() = default;

void KNStav::nastavSekci(const std::optional<KNSekce>& sekce) {
    if (sekce_ != sekce) {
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

void KNStav::vyber(const QString& id, const Knihovna& knihovna) {
    KVELO_JEN_HLAVNI_VLAKNO();
    // Search, section and selection change in this order, so a slot on vyberChanged already finds
    // the list that shows the transcript.
    nastavHledani(QString());
    const auto p = knihovna.prepis(id);
    if (p && sekce_) {
        // The processing section always gives way to all transcripts. An id the library doesn't
        // know leaves the section alone and is selected as given.
        const bool zustava =
            sekce_->druh != KNSekce::Druh::zpracovava && knVSekci(*p, sekce_, Hodiny::ted());
        if (!zustava) {
            nastavSekci(KNSekce::vsechny());
        }
    }
    nastavVyber({p ? knihovna.klic(*p) : id});
}

std::shared_ptr<KNHledaciText> KNStav::hledaciText() const {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!hledaciText_) {
        hledaciText_ = std::make_shared<KNHledaciText>();
    }
    return hledaciText_;
}

void KNStav::pustHledaciText() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // Drops this object's share only; the next hledaciText() makes a new, empty cache, separate
    // from one a search still holds.
    hledaciText_.reset();
}

QString KNStav::text(const Prepis& prepis) const {
    return hledaciText()->text(prepis);
}

QList<Prepis> KNStav::viditelne(const QList<Prepis>& prepisy) const {
    return knViditelne(prepisy, dotaz(), Hodiny::ted(), *hledaciText());
}

KNSkupiny KNStav::skupiny(const QList<Prepis>& prepisy) const {
    return knSkupiny(prepisy, Hodiny::ted());
}

}  // namespace kvelo
