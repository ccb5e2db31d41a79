// What the central state object does when a detected call starts or ends,
// and the offer of a call with its countdown.
#include "app/AppStav.h"

#include "app/LiOdlozeni.h"
#include "app/OknaAplikace.h"
#include "app/Rizeni.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/PravidlaVlaken.h"

#include <QPointer>

#include <algorithm>

namespace kvelo {

namespace {

// In seconds. Each call of the timer takes one off zbyvaOdpocet_, so another period would make the
// shown number run faster or slower than the clock.
constexpr double periodaOdpoctu = 1.0;
// Countdowns shorter than this would start recording before the user could
// read the offer.
constexpr int nejkratsiOdpocet = 3;

}  // namespace

// Handles the call in three steps: first against a running afterrun, then, without a recording, as
// an offer or an automatic start, and otherwise as a call joining the recording. hovorSkoncil()
// also calls it for a call that was already running.
void AppStav::hovorZacal(const ZjistenyHovor& h) {
    KVELO_JEN_HLAVNI_VLAKNO();
    log(QStringLiteral("Hovor začal: ") + h.bundleID + QStringLiteral(" [") + h.doLogu() +
        QLatin1Char(']'));
    // An afterrun left without a recording must not influence the decision of zacala() below.
    if (!nahrava()) {
        doznivani_.zrus();
    }
    const QString idNahravky = seance_ ? seance_->id : QStringLiteral("?");
    switch (doznivani_.zacala(h.bundleID)) {
        case KonecSchuzky::PriZacatku::pokracovat:
            log(QStringLiteral("Schůzka v ") + h.bundleID +
                QStringLiteral(" pokračuje, nahrávám dál do stejné seance ") + idNahravky);
            detektor_->sledujPrehravani(std::nullopt);
            zavriDotaz();
            return;
        case KonecSchuzky::PriZacatku::ukoncitAZacitNovou:
            log(QStringLiteral("Začala schůzka v ") + h.bundleID +
                QStringLiteral(", doznívající nahrávku ") + idNahravky +
                QStringLiteral(" ukončuji"));
            zastavit();
            // Leaves only the switch: the new call still goes through the checks below, like any
            // other call.
            break;
        case KonecSchuzky::PriZacatku::nic:
            break;
    }

    if (!seance_) {
        const Nastaveni& nastaveni = Nastaveni::shared();
        const RezimDetekce rezim = nastaveni.cti(PolozkyNastaveni::rezim);
        // The refusals come before the automatic start, so an application listed in both
        // nikdyNenabizet and vzdyNahravat is not recorded. Likewise, vypnuto wins over
        // vzdyNahravat.
        if (nastaveni.cti(PolozkyNastaveni::nikdyNenabizet).contains(h.bundleID) ||
            odmitnuto_.contains(h.bundleID) || rezim == RezimDetekce::vypnuto) {
            return;
        }
        if (nastaveni.cti(PolozkyNastaveni::vzdyNahravat).contains(h.bundleID) ||
            rezim == RezimDetekce::automaticky) {
            zacniNahravat(h, std::nullopt, QStringLiteral("Nahrávám hovor"), false);
            return;
        }
        // The offer is set even for a snoozed application, because odmitnoutNabidku() takes the
        // bundleID from it. That call also ends the countdown just started, and the offer window
        // is never asked for.
        setNabidka(h);
        if (rezim == RezimDetekce::odpocet) {
            spustOdpocet();
        }
        if (LiOdlozeni::jeOdlozeno(h.bundleID)) {
            log(QStringLiteral("Nabídka: ") + h.bundleID +
                QStringLiteral(" má odložené nabízení, hovor nenabízím"));
            odmitnoutNabidku();
            return;
        }
        oknaAplikace("AppStav::hovorZacal").ukazNabidku();
        return;
    }

    Seance s = *seance_;
    // Takes back a recording that odpovedNahravatDal() untied from detection. From here the end of
    // the call counts for it again.
    if (odpojenaOdDetekce_ == s.id && s.bundleID == h.bundleID && h.jisty) {
        odpojenaOdDetekce_.reset();
        seanceZDetekce_ = s.id;
        log(QStringLiteral("Schůzka v ") + h.bundleID + QStringLiteral(" začala znovu, nahrávka ") +
            s.id + QStringLiteral(" skončí s ní"));
    }
    // Only a recording without an application takes over the details of the call, so a later call
    // does not overwrite the first. seanceZDetekce_ is left alone here: a recording started by
    // hand does not end with the call that joined it.
    if (!s.aplikace) {
        s.aplikace = h.aplikace;
        s.bundleID = h.bundleID;
        s.sluzba = h.sluzba;
        s.nazevSchuzky = h.nazevSchuzky;
        s.uloz();
        setSeance(s);
    }
    const Nastaveni& nastaveni = Nastaveni::shared();
    // The block above may have just filled in bundleID, so the first call to join a test recording
    // can pass this comparison.
    if (zkusebniSeance_ == s.id && s.bundleID == h.bundleID && h.jisty &&
        Rizeni::zkusebniPokracujeJakoHovor(h, nastaveni.cti(PolozkyNastaveni::rezim),
                                           nastaveni.cti(PolozkyNastaveni::vzdyNahravat),
                                           nastaveni.cti(PolozkyNastaveni::nikdyNenabizet),
                                           odmitnuto_)) {
        // Without this id the test recording's time cap in hlidejSpolehlivost() no longer applies.
        // Setting seanceZDetekce_ makes the recording end with the call instead.
        zkusebniSeance_.reset();
        seanceZDetekce_ = s.id;
        s.zkusebni.reset();
        s.uloz();
        setSeance(s);
        log(QStringLiteral("Zkušební nahrávka ") + s.id +
            QStringLiteral(" pokračuje jako nahrávka hovoru ") + h.bundleID);
        oznam(QStringLiteral("Nahrávám hovor"),
              QStringLiteral("Zkušební nahrávka pokračuje jako nahrávka schůzky. Skončí s ní, "
                             "nebo ji zastav v liště."));
    }
}

void AppStav::hovorSkoncil(const ZjistenyHovor& h) {
    KVELO_JEN_HLAVNI_VLAKNO();
    log(QStringLiteral("Hovor skončil: ") + h.bundleID);
    // A refusal holds for one call only. Removing it before Rizeni::navazani() below also means
    // that the choice of the next call sees the shortened set.
    odmitnuto_.remove(h.bundleID);
    if (nabidka_ && nabidka_->bundleID == h.bundleID) {
        zavriNabidku();
    }
    // The end of a call concerns only the recording tied to detection and to the same application.
    // A recording by hand has an empty seanceZDetekce_ and returns here.
    if (!seance_ || seanceZDetekce_ != seance_->id || seance_->bundleID != h.bundleID ||
        seance_->zdroj != QStringLiteral("mac")) {
        return;
    }
    const Nastaveni& nastaveni = Nastaveni::shared();
    const Rizeni::Navazani navazani =
        Rizeni::navazani(h, detektor_->aktivni, nastaveni.cti(PolozkyNastaveni::rezim),
                         nastaveni.cti(PolozkyNastaveni::vzdyNahravat),
                         nastaveni.cti(PolozkyNastaveni::nikdyNenabizet), odmitnuto_);
    const bool bezi = navazani.druh != Rizeni::Navazani::Druh::nic;
    // A test recording gets no afterrun and goes straight to zastavit().
    if (KonecSchuzky::poKonci(bezi) == KonecSchuzky::PoKonci::doznivat &&
        zkusebniSeance_ != seance_->id) {
        zacniDoznivani(h);
        return;
    }
    zastavit();
    switch (navazani.druh) {
        case Rizeni::Navazani::Druh::nahrat:
            log(QStringLiteral("Navazuji na hovor, který běží dál: ") + navazani.hovor->bundleID);
            zacniNahravat(navazani.hovor, std::nullopt, QStringLiteral("Nahrávám další hovor"),
                          false);
            break;
        case Rizeni::Navazani::Druh::nabidnout:
            log(QStringLiteral("Nabízím hovor, který běží dál: ") + navazani.hovor->bundleID);
            // Passes the running call through the same path as a new one. It reaches the offer
            // only if seance_ is empty by now, which is why zastavit() comes first.
            hovorZacal(*navazani.hovor);
            break;
        case Rizeni::Navazani::Druh::nic:
            break;
    }
}

void AppStav::spustOdpocet() {
    KVELO_JEN_HLAVNI_VLAKNO();
    odpocetTimer_.reset();
    // A setting of 1 is raised to 3, while 10 stays 10.
    setZbyvaOdpocet(
        std::max(nejkratsiOdpocet, Nastaveni::shared().cti(PolozkyNastaveni::odpocetSekund)));
    odpocetTimer_ = std::make_unique<CasovacHodin>(periodaOdpoctu, [ja = QPointer(this)] {
        if (!ja || !ja->zbyvaOdpocet_) {
            if (ja) {
                ja->odpocetTimer_.reset();
            }
            return;
        }
        // From 3, the first two calls show 2 and 1, and the third starts the recording. Zero is
        // never shown.
        if (*ja->zbyvaOdpocet_ > 1) {
            ja->setZbyvaOdpocet(*ja->zbyvaOdpocet_ - 1);
            return;
        }
        ja->odpocetTimer_.reset();
        const std::optional<ZjistenyHovor> hovor = ja->nabidka_;
        ja->zavriNabidku();
        ja->zacniNahravat(hovor);
    });
}

void AppStav::prijmoutNabidku() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // Copied first, since zavriNabidku() empties nabidka_ and the recording would lose its call.
    // Without an offer the copy is empty and the recording starts as one by hand.
    const std::optional<ZjistenyHovor> hovor = nabidka_;
    zavriNabidku();
    zacniNahravat(hovor);
}

void AppStav::odmitnoutNabidku() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // The application has to be noted before the offer is closed. It stays refused until
    // hovorSkoncil() removes it.
    if (nabidka_) {
        odmitnuto_.insert(nabidka_->bundleID);
    }
    zavriNabidku();
}

void AppStav::vzdyNahravatTutoAplikaci() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!nabidka_) {
        return;
    }
    Nastaveni& nastaveni = Nastaveni::shared();
    QStringList vzdy = nastaveni.cti(PolozkyNastaveni::vzdyNahravat);
    if (!vzdy.contains(nabidka_->bundleID)) {
        vzdy.append(nabidka_->bundleID);
        nastaveni.zapis(PolozkyNastaveni::vzdyNahravat, vzdy);
    }
    prijmoutNabidku();
}

// The offer stays open and waits for an answer. The remaining seconds are thrown away, so
// spustOdpocet() would count from the full setting again.
void AppStav::pozastavitOdpocet() {
    KVELO_JEN_HLAVNI_VLAKNO();
    odpocetTimer_.reset();
    setZbyvaOdpocet(std::nullopt);
}

void AppStav::zavriNabidku() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // The timer goes first, so that no countdown outlives its offer. This also runs when nothing
    // is offered, as at a recording's start.
    odpocetTimer_.reset();
    setZbyvaOdpocet(std::nullopt);
    setNabidka(std::nullopt);
    oknaAplikace("AppStav::zavriNabidku").skryjNabidku();
}

}  // namespace kvelo
