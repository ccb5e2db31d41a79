/*
 * Keeps the user's consent to cloud naming and the cloud-naming switch in step, and answers
 * whether a transcript may be sent out. The pure rules in PruvodceSouhlasCloud take plain values
 * and touch no settings. The functions of PruvodceSouhlas read the stored values, ask those rules
 * and carry out the answer. At the start the decision comes first, then the changes, then the
 * installation marker, and last the observer that records later changes of the switch. The flag
 * ignorovat is shared by prepni() and that observer, so changes made here are not recorded as the
 * user's.
 */
#include "wizard/PruvodceSouhlas.h"

#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "wizard/PruvodceInstalace.h"

#include <QObject>

#include <memory>

namespace kvelo {

// The comparison with true turns a missing consent into a refusal: nothing stored and the switch
// on gives false, just as a stored false does.
bool PruvodceSouhlasCloud::smiPoslat(std::optional<bool> souhlas, bool prepinac) {
    return souhlas == true && prepinac;
}

// A stored consent decides first, then a stored switch, and only with neither of them the kind of
// installation. Testing the installation earlier would let the former default override an answer
// the user has already given.
PruvodceSouhlasCloud::Krok PruvodceSouhlasCloud::priStartu(std::optional<bool> souhlas,
                                                           std::optional<bool> ulozenyPrepinac,
                                                           bool stavajiciInstalace) {
    // A stored true is left alone even when the switch is off. Nothing is sent then either,
    // because smiPoslat() needs both.
    if (souhlas == true) {
        return Krok::nic;
    }
    if (souhlas == false) {
        // Only a switch stored as off needs no work. With consent false and no switch stored the
        // comparison fails and the switch is written off, so it does not fall back to its default.
        return ulozenyPrepinac == false ? Krok::nic : Krok::vypnoutPojmenovani;
    }
    // No answer is stored yet. A switch stored as on counts as consent and one stored as off stays
    // as it is; only an unset switch reaches the last rule.
    if (ulozenyPrepinac) {
        return *ulozenyPrepinac ? Krok::prevzitSouhlas : Krok::nic;
    }
    return stavajiciInstalace ? Krok::prevzitVychozi : Krok::vypnoutPojmenovani;
}

// The marker makes this a one-time chance: priStartu() writes it at the end of the start, so a
// later start without any stored consent no longer takes the former default over.
bool PruvodceSouhlasCloud::smiMigrovatVychozi(bool stavajiciInstalace, bool maDrivejsiNastaveni,
                                              bool znackaInstalace) {
    return stavajiciInstalace && maDrivejsiNastaveni && !znackaInstalace;
}

namespace PruvodceSouhlas {

namespace {

// Raised while this file changes the switch itself, so the observer does not
// take the change for the user's.
bool ignorovat = false;
// The observer of the switch; a new start-up replaces it.
std::unique_ptr<QObject> odber;

// The flag covers only notifications that arrive before zapis() returns. Without it, switching off
// at the start would reach the observer and be stored as a refusal with the source "nastaveni".
void prepni(bool zapnout) {
    ignorovat = true;
    Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, zapnout);
    ignorovat = false;
}

// Stores the answer together with the time and the source, so the three describe the same
// decision. Sources used here are "migrace", "migrace-vychozi" and "nastaveni"; odvolej() passes
// on its caller's.
void zapisSouhlas(bool souhlas, const QString& zdroj) {
    namespace p = PolozkyNastaveni::pruvodce;
    UlozeneNastaveni u = Nastaveni::ulozene();
    u.zapis(p::pojmenovaniVCloudu, souhlas);
    u.zapis(p::pojmenovaniVCloudDatum, Hodiny::ted());
    u.zapis(p::pojmenovaniVCloudZdroj, zdroj);
}

}  // namespace

PruvodceSouhlasCloud::Krok krokPriStartu(bool stavajiciInstalace) {
    // The third argument of the start-up rule is this narrower result, not the caller's flag: an
    // existing installation that already has its marker counts as a new one there.
    const bool smiVychozi = PruvodceSouhlasCloud::smiMigrovatVychozi(
        stavajiciInstalace, PruvodceInstalace::stopy().nastaveni,
        PruvodceInstalace::znackaExistuje());
    const UlozeneNastaveni u = Nastaveni::ulozene();
    // The switch is read with ulozeno(), which keeps "never stored" apart from "stored as off".
    // The rule treats the two differently: without a consent, off means nothing to do, while unset
    // may mean taking over the former default.
    return PruvodceSouhlasCloud::priStartu(u.cti(PolozkyNastaveni::pruvodce::pojmenovaniVCloudu),
                                           u.ulozeno(PolozkyNastaveni::pojmenovatPresClaude),
                                           smiVychozi);
}

std::optional<bool> ulozenySouhlas() {
    return Nastaveni::ulozene().cti(PolozkyNastaveni::pruvodce::pojmenovaniVCloudu);
}

bool smiPoslatDoCloudu() {
    return PruvodceSouhlasCloud::smiPoslat(
        ulozenySouhlas(), Nastaveni::shared().cti(PolozkyNastaveni::pojmenovatPresClaude));
}

// Each outcome settles itself for the next start. Taking over stores true, after which the rule
// returns nic; switching off without a consent leaves the switch stored as off, which also returns
// nic.
void priStartu(bool stavajiciInstalace) {
    using Krok = PruvodceSouhlasCloud::Krok;
    switch (krokPriStartu(stavajiciInstalace)) {
        // The switch is already stored as on in this case, so only the consent is missing.
        case Krok::prevzitSouhlas:
            zapisSouhlas(true, QStringLiteral("migrace"));
            log(QStringLiteral(
                "Průvodce: přepínač pojmenování byl výslovně zapnutý, převzat jako souhlas"));
            break;
        case Krok::prevzitVychozi:
            zapisSouhlas(true, QStringLiteral("migrace-vychozi"));
            // Nothing was stored for the switch in this case, so it is written explicitly and no
            // longer depends on a default.
            prepni(true);
            log(
                QStringLiteral("Průvodce: stávající instalace s pojmenováním v cloudu (dřívější "
                               "výchozí stav), převzato jako souhlas"));
            break;
        case Krok::vypnoutPojmenovani:
            prepni(false);
            log(QStringLiteral(
                "Průvodce: bez souhlasu s cloudem, pojmenování přes Claude vypnuto"));
            break;
        case Krok::nic:
            break;
    }
    // Must come after the switch above: the consent is read again here, so the marker gets the
    // value just taken over. It must also come after krokPriStartu(), which looks for the marker.
    PruvodceInstalace::zapisZnacku(stavajiciInstalace, ulozenySouhlas());
    odber = std::make_unique<QObject>();
    Nastaveni::shared().sleduj(PolozkyNastaveni::pojmenovatPresClaude, odber.get(),
                               [](bool zapnuto) {
                                   // An equal value is not stored again, which keeps the date and
                                   // source of the earlier answer. A missing consent differs from
                                   // both values, so switching off without a previous answer is
                                   // stored as false.
                                   if (!ignorovat && ulozenySouhlas() != zapnuto) {
                                       zapisSouhlas(zapnuto, QStringLiteral("nastaveni"));
                                   }
                               });
}

// The switch goes off first, so smiPoslat() already refuses while the consent is still stored as
// true. prepni() keeps the observer quiet, so the record carries the given source and not
// "nastaveni".
void odvolej(const QString& zdroj) {
    prepni(false);
    zapisSouhlas(false, zdroj);
}

}  // namespace PruvodceSouhlas
}  // namespace kvelo
