/*
 * Feeds a bar meter from the live levels of one speaker and turns them into a spoken value. Each
 * change signal from the level source runs obnov(), which copies that speaker's levels into the
 * base meter; the accessible value is computed on request from those levels, the active flag and
 * the reason text.
 */
#include "ui/pruvodce/PruvodceStopaUkazatel.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceUkazatel.h"

#include <algorithm>

namespace kvelo {

PruvodceStopaUkazatel::PruvodceStopaUkazatel(const PruvodceUrovne& urovne, PruvodceMluvci mluvci,
                                             bool aktivni, int vyska, QWidget* rodic)
    : PruvodceUkazatel({},
                       mluvci == PruvodceMluvci::ja ? &PruvodceBarvy::ja : &PruvodceBarvy::ostatni,
                       vyska, aktivni, rodic),
      urovne_(&urovne),
      mluvci_(mluvci) {
    setAccessibleName(mluvci == PruvodceMluvci::ja ? PruvodceText::a11yUrovenJa()
                                                   : PruvodceText::a11yUrovenOstatni());
    connect(&urovne, &PruvodceUrovne::zmena, this, &PruvodceStopaUkazatel::obnov);
    // Takes over the levels already present, without waiting for the next signal.
    obnov();
}

void PruvodceStopaUkazatel::nastavAktivniStopu(bool aktivni, const QString& proc) {
    // Read before the reason and flag change, so that assistive tools are told only when the
    // spoken value really differs.
    const QString pred = hodnotaPristupnosti();
    proc_ = proc;
    nastavAktivni(aktivni);
    if (hodnotaPristupnosti() != pred) {
        pruvodceOznamHodnotu(this);
    }
}

void PruvodceStopaUkazatel::obnov() {
    // Once the level source is destroyed the pointer is null and the meter keeps its last levels.
    if (!urovne_) {
        return;
    }
    const QString pred = hodnotaPristupnosti();
    nastavHodnoty(mluvci_ == PruvodceMluvci::ja ? urovne_->ja() : urovne_->ostatni());
    if (hodnotaPristupnosti() != pred) {
        pruvodceOznamHodnotu(this);
    }
}

QString PruvodceStopaUkazatel::hodnota(const QList<double>& hodnoty, bool aktivni,
                                       const QString& proc) {
    if (!aktivni) {
        return proc.isEmpty() ? PruvodceText::a11yBezPovoleni() : proc;
    }
    // With 20 levels the check starts at index 12, with 5 at index 0. An empty list counts as
    // silence, and so does a level of exactly 0.08.
    const qsizetype od = std::max<qsizetype>(0, hodnoty.size() - 8);
    const bool zvuk =
        std::any_of(hodnoty.begin() + od, hodnoty.end(), [](double v) { return v > prahZvuku; });
    return zvuk ? PruvodceText::a11yZvukPrichazi() : PruvodceText::a11yTicho();
}

QString PruvodceStopaUkazatel::hodnotaPristupnosti() const {
    return hodnota(hodnoty(), aktivni(), proc_);
}

}  // namespace kvelo
