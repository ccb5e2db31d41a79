/*
 * Keeps the values the views show and tells their observers about real changes. The setters go
 * through nastav(), which compares, stores and then emits, so a slot that calls the getter already
 * finds the new value. setSeance() also announces the derived nahrava and keeps the start in
 * milliseconds, from which delkaNahravani() counts to ted_. The two fields with the recorder's
 * types sit behind a pointer, so their getters are defined here, where those types are complete.
 */
#include "app/ZverejnenyStav.h"

#include "core/Hodiny.h"
#include "core/PravidlaVlaken.h"
#include "recorder/DotazNahravani.h"
#include "recorder/Pripravenost.h"

namespace kvelo {

struct ZverejnenyStav::PoleNahravace {
    std::optional<Pripravenost::Problem> nepripraveno;
    std::optional<DotazNahravani> dotaz;
};

// ted_ begins with the current time, so delkaNahravani() has a valid time to count to even before
// the first setTed().
ZverejnenyStav::ZverejnenyStav()
    : ted_(Hodiny::ted()), poleNahravace_(std::make_unique<PoleNahravace>()) {}

// Defined here because destroying poleNahravace_ needs the complete PoleNahravace.
ZverejnenyStav::~ZverejnenyStav() = default;

// The type of a field needs == and copy assignment. Setting a level to 0.5 twice emits once; the
// second call returns false and leaves the field alone. The result lets a setter attach further
// signals to a real change, as setSeance() does.
template <class T, class Signal>
bool ZverejnenyStav::nastav(T& pole, const T& hodnota, Signal zmena) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (pole == hodnota) {
        return false;
    }
    pole = hodnota;
    emit(this->*zmena)(pole);
    return true;
}

void ZverejnenyStav::setNabidka(const std::optional<ZjistenyHovor>& hodnota) {
    nastav(nabidka_, hodnota, &ZverejnenyStav::nabidkaChanged);
}

void ZverejnenyStav::setZbyvaOdpocet(std::optional<int> hodnota) {
    nastav(zbyvaOdpocet_, hodnota, &ZverejnenyStav::zbyvaOdpocetChanged);
}

void ZverejnenyStav::setSeance(const std::optional<Seance>& hodnota) {
    // Read before seance_ is replaced, because nahrava() derives from it. Going from none to a
    // recording emits seanceChanged and then nahravaChanged(true); replacing one recording by
    // another, or changing its details, emits seanceChanged alone.
    const bool predtim = nahrava();
    // Set before the change is told: its observers read the length.
    zacatekSeanceMs_ = hodnota ? hodnota->zacatek.toMSecsSinceEpoch() : 0;
    if (nastav(seance_, hodnota, &ZverejnenyStav::seanceChanged) && predtim != nahrava()) {
        emit nahravaChanged(nahrava());
    }
}

// The length of the recording has no signal of its own, so a view that shows it has to follow
// tedChanged as well.
void ZverejnenyStav::setTed(const QDateTime& hodnota) {
    nastav(ted_, hodnota, &ZverejnenyStav::tedChanged);
}

void ZverejnenyStav::setUrovenMic(float hodnota) {
    nastav(urovenMic_, hodnota, &ZverejnenyStav::urovenMicChanged);
}

void ZverejnenyStav::setUrovenSystem(float hodnota) {
    nastav(urovenSystem_, hodnota, &ZverejnenyStav::urovenSystemChanged);
}

void ZverejnenyStav::setZpracovavane(const QList<Seance>& hodnota) {
    nastav(zpracovavane_, hodnota, &ZverejnenyStav::zpracovavaneChanged);
}

void ZverejnenyStav::setUpozorneni(const std::optional<QString>& hodnota) {
    nastav(upozorneni_, hodnota, &ZverejnenyStav::upozorneniChanged);
}

void ZverejnenyStav::setProblemModelu(const std::optional<QString>& hodnota) {
    nastav(problemModelu_, hodnota, &ZverejnenyStav::problemModeluChanged);
}

void ZverejnenyStav::setChybiPovoleni(const std::optional<QString>& hodnota) {
    nastav(chybiPovoleni_, hodnota, &ZverejnenyStav::chybiPovoleniChanged);
}

void ZverejnenyStav::setServerZvukuNebezi(bool hodnota) {
    nastav(serverZvukuNebezi_, hodnota, &ZverejnenyStav::serverZvukuNebeziChanged);
}

void ZverejnenyStav::setBezListy(bool hodnota) {
    nastav(bezListy_, hodnota, &ZverejnenyStav::bezListyChanged);
}

void ZverejnenyStav::setChybaStartu(const std::optional<LidskaChyba>& hodnota) {
    nastav(chybaStartu_, hodnota, &ZverejnenyStav::chybaStartuChanged);
}

void ZverejnenyStav::setDostupnaAktualizace(const std::optional<QString>& hodnota) {
    nastav(dostupnaAktualizace_, hodnota, &ZverejnenyStav::dostupnaAktualizaceChanged);
}

const std::optional<Pripravenost::Problem>& ZverejnenyStav::nepripraveno() const {
    return poleNahravace_->nepripraveno;
}

// nastav() gets the field behind the pointer by reference, so the same rule of one signal for each
// real change holds here.
void ZverejnenyStav::setNepripraveno(const std::optional<Pripravenost::Problem>& hodnota) {
    nastav(poleNahravace_->nepripraveno, hodnota, &ZverejnenyStav::nepripravenoChanged);
}

const std::optional<DotazNahravani>& ZverejnenyStav::dotaz() const {
    return poleNahravace_->dotaz;
}

void ZverejnenyStav::setDotaz(const std::optional<DotazNahravani>& hodnota) {
    nastav(poleNahravace_->dotaz, hodnota, &ZverejnenyStav::dotazChanged);
}

double ZverejnenyStav::delkaNahravani() const {
    KVELO_JEN_HLAVNI_VLAKNO();
    // Asks seance_ and not the stored start: the start is 0 without a recording, and counting from
    // it would give the time since the epoch.
    if (!seance_) {
        return 0;
    }
    // A start at 10:00:00.000 and ted_ at 10:01:30.500 differ by 90500 ms, which gives 90.5;
    // dividing by 1000.0 keeps the fraction.
    return double(ted_.toMSecsSinceEpoch() - zacatekSeanceMs_) / 1000.0;
}

}  // namespace kvelo
