/*
 * Turns the detector's reports of calls into an offer, a recording or nothing. A beginning call is
 * first matched against a running afterrun, then offered when nothing is recorded, or joined to
 * the running session. An ending call withdraws its offer and leads to an afterrun, or to a stop
 * and possibly the next call. The offer and its countdown live in the published state; refusals
 * are kept here until that application's call ends or detection is switched off.
 */
#include "app/OvladacNabidky.h"

#include "app/HlidaniNahravky.h"
#include "app/LiOdlozeni.h"
#include "app/OknaAplikace.h"
#include "app/OvladacNahravani.h"
#include "app/OvladacUpozorneni.h"
#include "app/Rizeni.h"
#include "app/ZkusebniNahravka.h"
#include "app/ZverejnenyStav.h"
#include "core/CasovacHodin.h"
#include "core/Log.h"
#include "core/MistoNabidky.h"
#include "core/Nastaveni.h"
#include "core/PravidlaVlaken.h"
#include "core/Zkratky.h"

#include <algorithm>

namespace kvelo {

namespace {

constexpr double periodaOdpoctu = 1.0;
// Countdowns shorter than this would start recording before the user could
// read the offer.
constexpr int nejkratsiOdpocet = 3;

}  // namespace

OvladacNabidky::OvladacNabidky(ZverejnenyStav& stav, Nastaveni& nastaveni, HlidaniNahravky& hlidani,
                               OvladacNahravani& nahravani, ZkusebniNahravka& zkusebni)
    : stav_(stav),
      nastaveni_(nastaveni),
      hlidani_(hlidani),
      nahravani_(nahravani),
      zkusebni_(zkusebni),
      detektor_(std::make_unique<DetektorHovoru>()) {
    detektor_->nastavNabidku(this);
}

OvladacNabidky::~OvladacNabidky() = default;

void OvladacNabidky::nahradDetektor(std::unique_ptr<DetektorHovoru> detektor) {
    KVELO_JEN_HLAVNI_VLAKNO();
    // The old detector is destroyed here, so no reference taken from detektor() may be kept across
    // this call. The new one must be given this object too, as the constructor did for the first.
    detektor_ = std::move(detektor);
    detektor_->nastavNabidku(this);
}

std::optional<ZjistenyHovor> OvladacNabidky::nabidka() const {
    return stav_.nabidka();
}

std::optional<int> OvladacNabidky::zbyvaOdpocet() const {
    return stav_.zbyvaOdpocet();
}

void OvladacNabidky::hovorZacal(const ZjistenyHovor& h) {
    KVELO_JEN_HLAVNI_VLAKNO();
    log(QStringLiteral("Hovor začal: ") + h.bundleID + QStringLiteral(" [") + h.doLogu() +
        QLatin1Char(']'));
    DoznivaniSchuzky& doznivani = hlidani_.doznivani();
    // Without a recording there is nothing to carry on, so a leftover afterrun is dropped before
    // zacala() can match the call to it.
    if (!stav_.nahrava()) {
        doznivani.zrus();
    }
    const QString idNahravky = stav_.seance() ? stav_.seance()->id : QStringLiteral("?");
    switch (doznivani.zacala(h.bundleID)) {
        case KonecSchuzky::PriZacatku::pokracovat:
            log(QStringLiteral("Schůzka v ") + h.bundleID +
                QStringLiteral(" pokračuje, nahrávám dál do stejné seance ") + idNahravky);
            // The same meeting goes on: the session is kept, the playback watch and the question
            // end, and no new offer is made.
            detektor().sledujPrehravani(std::nullopt);
            hlidani_.zavriDotaz();
            return;
        case KonecSchuzky::PriZacatku::ukoncitAZacitNovou:
            log(QStringLiteral("Začala schůzka v ") + h.bundleID +
                QStringLiteral(", doznívající nahrávku ") + idNahravky +
                QStringLiteral(" ukončuji"));
            nahravani_.zastavit(std::nullopt);
            break;
        case KonecSchuzky::PriZacatku::nic:
            break;
    }

    // Read again after the switch, because the stop above may have ended the session; the new call
    // is then treated like one that found nothing running.
    if (!stav_.seance()) {
        nabidni(h);
        return;
    }

    Seance s = *stav_.seance();
    nahravani_.znovuPripoj(s, h);
    // A session without an application takes its identity from the call that joins it. One that
    // already has it keeps it, so a later call does not rename the recording.
    if (!s.aplikace) {
        s.aplikace = h.aplikace;
        s.bundleID = h.bundleID;
        s.sluzba = h.sluzba;
        s.nazevSchuzky = h.nazevSchuzky;
        s.uloz();
        stav_.setSeance(s);
    }
    zkusebni_.priHovoru(s, h, odmitnuto_);
}

void OvladacNabidky::nabidni(const ZjistenyHovor& h) {
    const Nastaveni& nastaveni = nastaveni_;
    const RezimDetekce rezim = nastaveni.cti(PolozkyNastaveni::rezim);
    // Checked before the always-record list, so an application on both lists is neither recorded
    // nor offered.
    if (nastaveni.cti(PolozkyNastaveni::nikdyNenabizet).contains(h.bundleID) ||
        odmitnuto_.contains(h.bundleID) || rezim == RezimDetekce::vypnuto) {
        return;
    }
    if (nastaveni.cti(PolozkyNastaveni::vzdyNahravat).contains(h.bundleID) ||
        rezim == RezimDetekce::automaticky) {
        nahravani_.zacni(h, std::nullopt, QStringLiteral("Nahrávám hovor"), false);
        return;
    }
    // Published before the postponement is checked, because odmitnout() takes the application from
    // the published offer. A countdown started meanwhile is cancelled there by zavri().
    stav_.setNabidka(h);
    if (rezim == RezimDetekce::odpocet) {
        spustOdpocet();
    }
    if (LiOdlozeni::jeOdlozeno(h.bundleID)) {
        log(QStringLiteral("Nabídka: ") + h.bundleID +
            QStringLiteral(" má odložené nabízení, hovor nenabízím"));
        // A postponed call counts as refused, so it stays without an offer until it ends, even if
        // the postponement runs out during it.
        odmitnout();
        return;
    }
    oknaAplikace("OvladacNabidky::hovorZacal").ukazNabidku();
}

void OvladacNabidky::hovorSkoncil(const ZjistenyHovor& h) {
    KVELO_JEN_HLAVNI_VLAKNO();
    log(QStringLiteral("Hovor skončil: ") + h.bundleID);
    // A refusal covers one call; the application's next one may be offered again.
    odmitnuto_.remove(h.bundleID);
    if (stav_.nabidka() && stav_.nabidka()->bundleID == h.bundleID) {
        zavri();
    }
    const std::optional<Seance>& seance = stav_.seance();
    // Only a session that detection started, for this very application, reacts to the end. A
    // recording started by hand runs on.
    if (!seance || nahravani_.seanceZDetekce() != seance->id || seance->bundleID != h.bundleID ||
        seance->zdroj != QStringLiteral("mac")) {
        return;
    }
    const Nastaveni& nastaveni = nastaveni_;
    // What follows is decided before the recording is stopped, since it also determines whether to
    // wait in an afterrun.
    const Rizeni::Navazani navazani =
        Rizeni::navazani(h, detektor().aktivni, nastaveni.cti(PolozkyNastaveni::rezim),
                         nastaveni.cti(PolozkyNastaveni::vzdyNahravat),
                         nastaveni.cti(PolozkyNastaveni::nikdyNenabizet), odmitnuto_);
    const bool bezi = navazani.druh != Rizeni::Navazani::Druh::nic;
    // The session of zkusebni_ gets no afterrun; it is stopped straight away.
    if (KonecSchuzky::poKonci(bezi) == KonecSchuzky::PoKonci::doznivat &&
        zkusebni_.seance() != seance->id) {
        hlidani_.zacniDoznivani(h);
        return;
    }
    nahravani_.zastavit(std::nullopt);
    switch (navazani.druh) {
        case Rizeni::Navazani::Druh::nahrat:
            log(QStringLiteral("Navazuji na hovor, který běží dál: ") + navazani.hovor->bundleID);
            nahravani_.zacni(navazani.hovor, std::nullopt, QStringLiteral("Nahrávám další hovor"),
                             false);
            break;
        case Rizeni::Navazani::Druh::nabidnout:
            log(QStringLiteral("Nabízím hovor, který běží dál: ") + navazani.hovor->bundleID);
            // Goes through the same path as a newly detected call, so the lists and the mode are
            // applied to it again.
            hovorZacal(*navazani.hovor);
            break;
        case Rizeni::Navazani::Druh::nic:
            break;
    }
}

void OvladacNabidky::spustOdpocet() {
    KVELO_JEN_HLAVNI_VLAKNO();
    odpocetTimer_.reset();
    // A setting of 1 gives 3 s, a setting of 10 stays 10.
    stav_.setZbyvaOdpocet(
        std::max(nejkratsiOdpocet, nastaveni_.cti(PolozkyNastaveni::odpocetSekund)));
    odpocetTimer_ = std::make_unique<CasovacHodin>(periodaOdpoctu, [this] {
        // Starting from 3, the ticks publish 2 and 1, and the third accepts the offer, so 0 is
        // never published. An empty value ends the countdown without accepting.
        const std::optional<int> zbyva = stav_.zbyvaOdpocet();
        if (zbyva && *zbyva > 1) {
            stav_.setZbyvaOdpocet(*zbyva - 1);
            return;
        }
        odpocetTimer_.reset();
        if (zbyva) {
            prijmout();
        }
    });
}

void OvladacNabidky::prijmout() {
    KVELO_JEN_HLAVNI_VLAKNO();
    nahravani_.nahrajTed();
}

void OvladacNabidky::odmitnout() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // The application has to be noted before zavri() clears the offer.
    if (stav_.nabidka()) {
        odmitnuto_.insert(stav_.nabidka()->bundleID);
    }
    zavri();
}

void OvladacNabidky::vzdyNahravatTutoAplikaci() {
    KVELO_JEN_HLAVNI_VLAKNO();
    const std::optional<ZjistenyHovor> nabidka = stav_.nabidka();
    if (!nabidka) {
        return;
    }
    Nastaveni& nastaveni = nastaveni_;
    QStringList vzdy = nastaveni.cti(PolozkyNastaveni::vzdyNahravat);
    // Added once only; an application already listed is just accepted.
    if (!vzdy.contains(nabidka->bundleID)) {
        vzdy.append(nabidka->bundleID);
        nastaveni.zapis(PolozkyNastaveni::vzdyNahravat, vzdy);
    }
    prijmout();
}

// Only the countdown ends. The offer stays published and waits for the user's answer.
void OvladacNabidky::pozastavitOdpocet() {
    KVELO_JEN_HLAVNI_VLAKNO();
    odpocetTimer_.reset();
    stav_.setZbyvaOdpocet(std::nullopt);
}

void OvladacNabidky::zavri() {
    KVELO_JEN_HLAVNI_VLAKNO();
    // The timer goes first, so no later tick can accept an offer that has been closed.
    odpocetTimer_.reset();
    stav_.setZbyvaOdpocet(std::nullopt);
    stav_.setNabidka(std::nullopt);
    oknaAplikace("OvladacNabidky::zavri").skryjNabidku();
}

void OvladacNabidky::priRezimu(RezimDetekce rezim) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (rezim != RezimDetekce::vypnuto) {
        detektor().start();
        return;
    }
    detektor().stop();
    // Forgotten with the detection, so refusals from before do not silence calls once it is
    // switched on again.
    odmitnuto_.clear();
    if (stav_.nabidka()) {
        zavri();
    }
    if (stav_.nahrava() && nahravani_.seanceZDetekce()) {
        // With this link gone, hovorSkoncil() no longer matches the session and the end of the
        // call does not stop it; hence the notice. A repeated switch-off finds no link and does
        // not repeat it.
        nahravani_.nastavSeanciZDetekce(std::nullopt);
        OvladacUpozorneni::oznam(
            QStringLiteral("Hledání hovorů je vypnuté"),
            QStringLiteral("Nahrávání běží dál a\u00A0samo neskončí. Zastav ho ") +
                MistoNabidky::vNabidce(stav_.bezListy()) + QStringLiteral(" nebo zkratkou\u00A0") +
                Zkratky::text(Zkratky::nahravani) + QLatin1Char('.'));
    }
}

}  // namespace kvelo
