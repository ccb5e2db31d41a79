#include "ui/library/KNOdlozenyPrepis.h"

#include "app/knihovna/KNOdlozene.h"
#include "core/Hodiny.h"
#include "ui/spolecne/LiCekani.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace kvelo {

namespace {

const QString popis = QStringLiteral(
    "Tenhle přepis právě stahuje synchronizační služba do tohohle počítače. Otevře se "
    "sám, jakmile bude stažený.");

}  // namespace

KNOdlozenyPrepis::KNOdlozenyPrepis(const Prepis& prepis, const QString& klic,
                                   KnihovnaModel& knihovna, QWidget* rodic)
    : KNNeniObsah(QStringLiteral("icloud.and.arrow.down"), prepis.nazev, popis, rodic),
      prepis_(prepis),
      klic_(klic),
      knihovna_(knihovna),
      zadanoV_(Hodiny::monotonni()) {
    cekani_ = new LiCekani(16);
    cekani_->setAccessibleName(QStringLiteral("Stahuje se"));
    pridejAkci(cekani_);
    casovac_.setSingleShot(true);
    connect(&casovac_, &QTimer::timeout, this, &KNOdlozenyPrepis::poCasovaci);
}

void KNOdlozenyPrepis::showEvent(QShowEvent* udalost) {
    KNNeniObsah::showEvent(udalost);
    if (!pozadano_) {
        pozadano_ = true;
        KNOdlozene::stahni(prepis_.url);
    }
    dalsiTik_ = Hodiny::monotonni() + tik;
    naplanuj();
}

void KNOdlozenyPrepis::hideEvent(QHideEvent* udalost) {
    KNNeniObsah::hideEvent(udalost);
    casovac_.stop();
}

// The ticks follow the one clock of the program: a test that moves it sees
// the next tick without waiting a second and a half.
void KNOdlozenyPrepis::naplanuj() {
    const double zbyva = std::max(0.0, dalsiTik_ - Hodiny::monotonni());
    casovac_.start(static_cast<int>(std::ceil(Hodiny::nejdelsiCekani(zbyva) * 1000.0)));
}

void KNOdlozenyPrepis::poCasovaci() {
    if (Hodiny::monotonni() >= dalsiTik_) {
        dalsiTik_ = Hodiny::monotonni() + tik;
        zkontroluj();
    }
    // Reading the library may have hidden this view (the column shows the
    // transcript now); a hidden view does not tick.
    if (isVisible()) {
        naplanuj();
    }
}

void KNOdlozenyPrepis::zkontroluj() {
    if (KNOdlozene::jeOdlozeny(prepis_.url)) {
        if (Hodiny::monotonni() - zadanoV_ > znovuPo) {
            zadanoV_ = Hodiny::monotonni();
            KNOdlozene::stahni(prepis_.url);
        }
        return;
    }
    // Reading the library makes the column show the transcript and let this
    // view go; the column deletes it only once control is back in the event
    // loop, so what follows still runs on a living view.
    knihovna_.obnov();
    for (const Prepis& p : knihovna_.prepisy()) {
        if (!KNOdlozene::stejnySoubor(p.url, prepis_.url)) {
            continue;
        }
        if (p.id != prepis_.id && knihovna_.vyber() == QSet<QString>{klic_}) {
            knihovna_.nastavVyber({knihovna_.klic(p)});
        }
        return;
    }
}

}  // namespace kvelo
