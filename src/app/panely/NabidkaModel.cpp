/*
 * Forwards the panel's answers to the offer's controller. The two answers that silence an
 * application first record that, one in the shared table of postponements and the other in the
 * settings, and then end through odmitnout() like a plain refusal.
 */
#include "app/panely/NabidkaModel.h"

#include "app/LiOdlozeni.h"
#include "app/OvladacNabidky.h"
#include "app/ZverejnenyStav.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/Nastaveni.h"

#include <algorithm>

namespace kvelo {

namespace {

// The countdown's shortest start, as the state object counts it.
constexpr int nejkratsiOdpocet = 3;
constexpr int hodina = 3600;

}  // namespace

NabidkaModel::NabidkaModel(const ZverejnenyStav& stav, Nastaveni& nastaveni,
                           OvladacNabidky& nabidky)
    : stav_(stav), nabidky_(nabidky), nastaveni_(nastaveni) {}

void NabidkaModel::prijmout() {
    nabidky_.prijmout();
}

void NabidkaModel::odmitnout() {
    nabidky_.odmitnout();
}

void NabidkaModel::vzdyNahravatTutoAplikaci() {
    nabidky_.vzdyNahravatTutoAplikaci();
}

void NabidkaModel::pozastavitOdpocet() {
    nabidky_.pozastavitOdpocet();
}

int NabidkaModel::delkaOdpoctu() const {
    // A stored 0 or 1 gives 3 seconds, a stored 10 stays 10.
    return std::max(nastaveni_.cti(PolozkyNastaveni::odpocetSekund), nejkratsiOdpocet);
}

void NabidkaModel::hodinuNenabizet() {
    // The offer may already be gone; then there is no application to postpone, and only the
    // refusal is passed on.
    if (const auto n = stav_.nabidka()) {
        LiOdlozeni::doKdy().insert(n->bundleID, Hodiny::ted().addSecs(hodina));
        // A log line, matched as written: the words are joined by an ordinary space.
        log(QStringLiteral("Nabídka: ") + n->bundleID + QLatin1Char(' ') +
            QStringLiteral("hodinu nenabízet"));
    }
    odmitnout();
}

void NabidkaModel::nikdyNenabizet() {
    if (const auto n = stav_.nabidka()) {
        QStringList nikdy = nastaveni_.cti(PolozkyNastaveni::nikdyNenabizet);
        // Keeps each application in the list once and avoids rewriting the setting when nothing
        // changes.
        if (!nikdy.contains(n->bundleID)) {
            nikdy.append(n->bundleID);
            nastaveni_.zapis(PolozkyNastaveni::nikdyNenabizet, nikdy);
        }
    }
    odmitnout();
}

}  // namespace kvelo
