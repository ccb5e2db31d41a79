/*
 * Passes requests to show or hide views to functions installed by the interface, all kept in one
 * static Pohledy. A request whose function is missing is written to zaznamPanelu() instead.
 * Showing the offer first consults the postponements in LiOdlozeni, which can turn the request
 * into a declined offer.
 */
#include "app/PanelyStavu.h"

#include "app/AppStav.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/PravidlaVlaken.h"

namespace kvelo {

namespace {

struct Pohledy {
    PohledPanelu nabidka;
    PohledPanelu dotaz;
    std::function<void()> povoleni;
    std::function<bool()> popover;
};

Pohledy& pohledy() {
    static Pohledy p;
    return p;
}

// `zaznam` is noted only when `akce` is empty, so a record lists the requests that reached no
// view.
void proved(const std::function<void()>& akce, const char* zaznam) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (akce) {
        akce();
    } else {
        zaznamPanelu().append(QString::fromLatin1(zaznam));
    }
}

}  // namespace

QStringList& zaznamPanelu() {
    static QStringList zaznam;
    return zaznam;
}

void NabidkaPanel::nastav(PohledPanelu pohled) {
    pohledy().nabidka = std::move(pohled);
}

void NabidkaPanel::ukaz() {
    AppStav& stav = AppStav::shared();
    // The postponement is checked before the view, so a postponed offer is declined even with no
    // panel installed, and leaves no "nabidka.ukaz" in the record.
    if (const auto nabidka = stav.nabidka(); nabidka && LiOdlozeni::jeOdlozeno(nabidka->bundleID)) {
        log(QStringLiteral("Nabídka: ") + nabidka->bundleID +
            QStringLiteral(" má odložené nabízení, hovor nenabízím"));
        stav.odmitnoutNabidku();
        return;
    }
    proved(pohledy().nabidka.ukaz, "nabidka.ukaz");
}

void NabidkaPanel::skryj() {
    proved(pohledy().nabidka.skryj, "nabidka.skryj");
}

void DotazPanel::nastav(PohledPanelu pohled) {
    pohledy().dotaz = std::move(pohled);
}

void DotazPanel::ukaz() {
    proved(pohledy().dotaz.ukaz, "dotaz.ukaz");
}

void DotazPanel::skryj() {
    proved(pohledy().dotaz.skryj, "dotaz.skryj");
}

void OknoPovoleni::nastav(std::function<void()> otevri) {
    pohledy().povoleni = std::move(otevri);
}

void OknoPovoleni::otevri() {
    proved(pohledy().povoleni, "povoleni.otevri");
}

void Popover::nastav(std::function<bool()> jeVidet) {
    pohledy().popover = std::move(jeVidet);
}

// The first test keeps an empty function from being called.
bool Popover::jeVidet() {
    return pohledy().popover && pohledy().popover();
}

QHash<QString, QDateTime>& LiOdlozeni::doKdy() {
    static QHash<QString, QDateTime> odlozeni;
    return odlozeni;
}

bool LiOdlozeni::jeOdlozeno(const QString& bundleID) {
    const auto i = doKdy().constFind(bundleID);
    if (i == doKdy().cend()) {
        return false;
    }
    // The end itself counts as expired: postponed until 15:00, the application is offered again at
    // 15:00:00. The expired entry is removed on this lookup, not by a timer.
    if (*i > Hodiny::ted()) {
        return true;
    }
    doKdy().erase(i);
    return false;
}

}  // namespace kvelo
