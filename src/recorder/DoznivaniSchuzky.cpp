/*
 * Decides whether a call that ends or starts continues the current recording, and keeps the clock
 * of the fade-out. skoncila() starts it, hraje() pushes its deadline forward, and zacala() or
 * vyprselo() can end it. bundleID alone says whether one runs, so the times keep their old values
 * afterwards.
 */
#include "recorder/DoznivaniSchuzky.h"

namespace kvelo {

namespace KonecSchuzky {

PoKonci poKonci(bool bezi) {
    return bezi ? PoKonci::zastavitANavazat : PoKonci::doznivat;
}

PriZacatku priZacatku(const std::optional<QString>& doznivaBundleID, const QString& novyBundleID) {
    if (!doznivaBundleID) {
        return PriZacatku::nic;
    }
    return *doznivaBundleID == novyBundleID ? PriZacatku::pokracovat
                                            : PriZacatku::ukoncitAZacitNovou;
}

}  // namespace KonecSchuzky

void DoznivaniSchuzky::skoncila(const QString& bundle, double cas) {
    bundleID = bundle;
    konec = cas;
    vyprsi = cas + KonecSchuzky::limitNavazani;
    ohlasenyKonec = cas;
}

KonecSchuzky::PriZacatku DoznivaniSchuzky::zacala(const QString& bundle) {
    const auto rozhodnuti = KonecSchuzky::priZacatku(bundleID, bundle);
    // For a different application the fade-out stays in place, and konecObsahu() still answers.
    if (rozhodnuti == KonecSchuzky::PriZacatku::pokracovat) {
        zrus();
    }
    return rozhodnuti;
}

bool DoznivaniSchuzky::hraje(double cas) {
    // The cap counts from ohlasenyKonec, which extensions leave alone: after an end at 100,
    // playing at 10899 moves the deadline to 11199, while playing at 10900 extends nothing.
    if (!bezi() || cas < konec || cas - ohlasenyKonec >= KonecSchuzky::maxProdlouzeni) {
        return false;
    }
    konec = cas;
    vyprsi = cas + KonecSchuzky::limitNavazani;
    return true;
}

std::optional<double> DoznivaniSchuzky::vyprselo(double cas) {
    if (!bezi() || cas < vyprsi) {
        return std::nullopt;
    }
    // This clears only bundleID, so konec can still be returned, and a second call answers
    // nothing.
    zrus();
    return konec;
}

std::optional<double> DoznivaniSchuzky::konecObsahu() const {
    return bezi() ? std::optional<double>(konec) : std::nullopt;
}

std::optional<double> DoznivaniSchuzky::vyprsiV() const {
    return bezi() ? std::optional<double>(vyprsi) : std::nullopt;
}

}  // namespace kvelo
