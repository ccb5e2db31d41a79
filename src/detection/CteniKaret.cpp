/*
 * Lists installed browsers with readable tabs and probes one of them on request. A successful
 * probe puts the identifier into a process-wide set, from which vezmiPovolene later takes it; one
 * mutex guards that set.
 */
#include "detection/CteniKaret.h"

#include <QSet>

#include <mutex>

namespace kvelo::CteniKaret {

namespace {

std::mutex& zamek() {
    static std::mutex z;
    return z;
}

QSet<QString>& povolene() {
    static QSet<QString> p;
    return p;
}

}  // namespace

std::vector<DetekceAplikace> nainstalovane(const Prohlizece& prohlizece) {
    std::vector<DetekceAplikace> vysledek;
    for (const DetekceAplikace& a : DetekceKatalog::aplikace()) {
        if (prohlizece.maKarty(a) && prohlizece.nainstalovan(a.bundleID)) {
            vysledek.push_back(a);
        }
    }
    return vysledek;
}

PruvodceProhlizec::Stav stav(const QString& bundleID, bool, Prohlizece& prohlizece) {
    if (!prohlizece.bezi(bundleID)) {
        return PruvodceProhlizec::Stav::nebezi;
    }
    const std::optional<DetekceAplikace> a = DetekceKatalog::najdi(bundleID);
    // The identifier must equal the catalogue entry's own, not merely lead to it. Reading the tabs
    // comes last, being the slow test.
    if (!a || a->bundleID != bundleID || !prohlizece.maKarty(*a) || !prohlizece.karty(*a)) {
        return PruvodceProhlizec::Stav::nezjisteno;
    }
    // Locked after the slow reading, so other threads do not wait for it.
    std::lock_guard z(zamek());
    povolene().insert(bundleID);
    return PruvodceProhlizec::Stav::povoleno;
}

bool vezmiPovolene(const QString& bundleID) {
    std::lock_guard z(zamek());
    return povolene().remove(bundleID);
}

}  // namespace kvelo::CteniKaret
