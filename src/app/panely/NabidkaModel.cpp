#include "app/panely/NabidkaModel.h"

#include "app/AppStav.h"
#include "app/LiOdlozeni.h"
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

NabidkaModel::NabidkaModel(AppStav& stav) : stav_(stav), nastaveni_(Nastaveni::shared()) {}

int NabidkaModel::delkaOdpoctu() const {
    return std::max(nastaveni_.cti(PolozkyNastaveni::odpocetSekund), nejkratsiOdpocet);
}

void NabidkaModel::hodinuNenabizet() {
    if (const auto n = stav_.nabidka()) {
        LiOdlozeni::doKdy().insert(n->bundleID, Hodiny::ted().addSecs(hodina));
        // A log line, matched as written: the words are joined by an ordinary space.
        log(QStringLiteral("Nabídka: ") + n->bundleID + QLatin1Char(' ') +
            QStringLiteral("hodinu nenabízet"));
    }
    stav_.odmitnoutNabidku();
}

void NabidkaModel::nikdyNenabizet() {
    if (const auto n = stav_.nabidka()) {
        QStringList nikdy = nastaveni_.cti(PolozkyNastaveni::nikdyNenabizet);
        if (!nikdy.contains(n->bundleID)) {
            nikdy.append(n->bundleID);
            nastaveni_.zapis(PolozkyNastaveni::nikdyNenabizet, nikdy);
        }
    }
    stav_.odmitnoutNabidku();
}

}  // namespace kvelo
