/*
 * Drives one audio player and mirrors its position, length and playing state in values that emit a
 * signal only on a real change. nacti opens a recording after uvolni has reset the state of the
 * previous one; a timer then polls the position while playing. Each change of position leads to
 * aktualizujOdstavec, which passes the paragraph being heard to KNSledovani.
 */
#include "library/KNPrehravac.h"

#include <QFileInfo>

#include <cmath>

namespace kvelo {

void KNSledovani::nastavAktivni(const std::optional<int>& aktivni) {
    if (aktivni_ != aktivni) {
        aktivni_ = aktivni;
        emit aktivniChanged();
    }
}

KNPrehravac::KNPrehravac(std::unique_ptr<PrehravacZvuku> zvuk, QObject* rodic)
    : QObject(rodic), zvuk_(zvuk ? std::move(zvuk) : systemovyPrehravacZvuku()) {
    hodiny_.setInterval(intervalMs);
    connect(&hodiny_, &QTimer::timeout, this, &KNPrehravac::obnovCas);
    // Only a finite end position past the last reading is taken, so an end reported as NaN or as 0
    // does not throw the position back.
    zvuk_->priKonci = [this](double kde) {
        hodiny_.stop();
        // The end keeps the position and the paragraph heard last.
        if (std::isfinite(kde) && kde > cas_) {
            nastavCas(kde);
        }
        nastavHraje(false);
    };
}

KNPrehravac::~KNPrehravac() {
    // The callbacks capture this, and zvuk_ is the first member declared, so it is destroyed last.
    // A callback arriving then would touch members already gone.
    zvuk_->priKonci = nullptr;
    zvuk_->priDelce = nullptr;
}

void KNPrehravac::nastavCas(double cas) {
    if (cas_ != cas) {
        cas_ = cas;
        emit casChanged();
    }
}

void KNPrehravac::nastavDelku(double delka) {
    if (delka_ != delka) {
        delka_ = delka;
        emit delkaChanged();
    }
}

void KNPrehravac::nastavHraje(bool hraje) {
    if (hraje_ != hraje) {
        hraje_ = hraje;
        emit hrajeChanged();
    }
    // The timer follows the argument even when the flag did not change. A running timer is left
    // alone, since starting it again would delay its next tick.
    if (!hraje) {
        hodiny_.stop();
    } else if (!hodiny_.isActive()) {
        hodiny_.start();
    }
}

KNPrehravac::Soubor KNPrehravac::souborZvuku(const Prepis& prepis) {
    const QFileInfo info(prepis.audioURL());
    if (!info.exists()) {
        // Two missing files compare equal, so loading the same transcript again without a file
        // changes nothing.
        return {};
    }
    return {true, info.lastModified(), info.size()};
}

void KNPrehravac::nacti(const Prepis& prepis) {
    // The same transcript keeps its playback only while its recording is
    // the one loaded: a mix that appeared, was removed or was made again
    // since is a new recording. A pretended playback has no file to compare.
    const Soubor soubor = souborZvuku(prepis);
    if (idPrepisu_ == prepis.id && (simuluje_ || soubor == soubor_)) {
        return;
    }
    // Must come before the new values are set, because it clears the id, the file and the length.
    uvolni();
    idPrepisu_ = prepis.id;
    soubor_ = soubor;
    // The transcript's own length serves until the player reports a usable one.
    nastavDelku(prepis.delka);
    if (!prepis.maAudio()) {
        return;
    }
    // uvolni raises the counter too. If this recording gets number 2, the next release makes it 3,
    // and a length still on its way for 2 no longer matches.
    const quint64 nacteni = ++nacteni_;
    zvuk_->priDelce = [this, nacteni](double delka) {
        if (nacteni == nacteni_ && maHrac_ && std::isfinite(delka) && delka > 0) {
            nastavDelku(delka);
        }
    };
    zvuk_->otevri(prepis.audioURL());
    maHrac_ = true;
}

// The rate and the paragraph times survive: the rate holds for the next recording, and the times
// stay until nastavOdstavce replaces them.
void KNPrehravac::uvolni() {
    if (maHrac_) {
        zvuk_->pozastav();
        zvuk_->zavri();
    }
    ++nacteni_;
    zvuk_->priDelce = nullptr;
    maHrac_ = false;
    idPrepisu_.reset();
    soubor_ = {};
    nastavCas(0);
    nastavDelku(0);
    nastavHraje(false);
    spusteno_ = false;
    simuluje_ = false;
    sledovani_.nastavAktivni(std::nullopt);
}

void KNPrehravac::nastavOdstavce(const QList<Odstavec>& odstavce) {
    casy_.clear();
    for (const Odstavec& o : odstavce) {
        casy_.append({o.id, o.cas});
    }
    aktualizujOdstavec();
}

void KNPrehravac::aktualizujOdstavec() {
    std::optional<int> novy;
    if (spusteno_) {
        // A paragraph counts as heard 0.2 s before its start, so the mark
        // does not lag behind the voice.
        for (auto it = casy_.crbegin(); it != casy_.crend(); ++it) {
            if (it->cas <= cas_ + 0.2) {
                novy = it->id;
                break;
            }
        }
    }
    sledovani_.nastavAktivni(novy);
}

void KNPrehravac::prehraj() {
    if (!maHrac_) {
        return;
    }
    spusteno_ = true;
    // An unknown length of 0 never counts as the end. With a length of 60, a position of 59.8
    // starts over.
    if (delka_ > 0 && cas_ >= delka_ - 0.3) {
        // Playing after the end starts over.
        zvuk_->skoc(0);
        nastavCas(0);
    }
    zvuk_->hraj(rychlost_);
    nastavHraje(true);
    aktualizujOdstavec();
}

void KNPrehravac::pozastav() {
    if (maHrac_) {
        zvuk_->pozastav();
    }
    nastavHraje(false);
}

void KNPrehravac::prepni() {
    if (hraje_) {
        pozastav();
    } else {
        prehraj();
    }
}

void KNPrehravac::prehrajOd(double cas) {
    if (!maHrac_) {
        return;
    }
    zvuk_->skoc(cas);
    nastavCas(cas);
    spusteno_ = true;
    aktualizujOdstavec();
    zvuk_->hraj(rychlost_);
    nastavHraje(true);
}

// Leaves playing or pausing as it is, and unlike prehrajOd also moves the position without a
// recording. The paragraph is marked even while paused, because spusteno_ is set.
void KNPrehravac::skoc(double cas) {
    if (maHrac_) {
        zvuk_->skoc(cas);
    }
    nastavCas(cas);
    spusteno_ = true;
    aktualizujOdstavec();
}

void KNPrehravac::nastavRychlost(float rychlost) {
    if (rychlost_ != rychlost) {
        rychlost_ = rychlost;
        emit rychlostChanged();
    }
    if (hraje_ && maHrac_) {
        zvuk_->nastavRychlost(rychlost);
    }
}

void KNPrehravac::obnovCas() {
    if (!maHrac_) {
        return;
    }
    const double cas = zvuk_->pozice();
    // A position that is not a number would differ from itself, so nastavCas would signal a change
    // at every tick.
    if (std::isfinite(cas)) {
        nastavCas(cas);
        aktualizujOdstavec();
    }
}

// No recording is opened, so maHrac_ stays false and prehraj and prehrajOd do nothing. simuluje_
// is set after uvolni, which clears it; it keeps nacti from replacing the pretended playback of
// the same transcript.
void KNPrehravac::nastavSimulaci(const QString& idPrepisu, double delka, double cas) {
    uvolni();
    idPrepisu_ = idPrepisu;
    simuluje_ = true;
    nastavDelku(delka);
    nastavCas(cas);
    spusteno_ = true;
    aktualizujOdstavec();
}

}  // namespace kvelo
