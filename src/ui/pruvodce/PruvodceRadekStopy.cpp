/*
 * Puts a track's name and its level meter in one fixed-height row. The speaker given at
 * construction chooses the name and, later, its active colour; nastavAktivni() updates the name
 * and the meter together so that they agree.
 */
#include "ui/pruvodce/PruvodceRadekStopy.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceStopaUkazatel.h"

#include <QHBoxLayout>

namespace kvelo {

PruvodceRadekStopy::PruvodceRadekStopy(const PruvodceUrovne& urovne, PruvodceMluvci mluvci,
                                       QWidget* rodic)
    : QWidget(rodic),
      mluvci_(mluvci),
      nazev_(new PruvodceSazba(
          mluvci == PruvodceMluvci::ja ? PruvodceText::stopaJa() : PruvodceText::stopaOstatni(),
          LiPismo::pismo(PruvodcePismo::stitek), &PruvodceBarvy::t3)),
      meridlo_(new PruvodceStopaUkazatel(urovne, mluvci, false)) {
    setFixedHeight(vyska);
    nazev_->nastavJedenRadek(true);
    // A fixed column makes the meters of stacked rows start at the same place, whatever the length
    // of the name.
    nazev_->setFixedWidth(sirkaNazvu);
    auto* radek = new QHBoxLayout(this);
    radek->setContentsMargins(PruvodceMiry::okrajKarty, 0, PruvodceMiry::okrajKarty, 0);
    radek->setSpacing(0);
    radek->addWidget(nazev_);
    radek->addWidget(meridlo_, 1);
}

void PruvodceRadekStopy::nastavAktivni(bool aktivni, const QString& proc) {
    // Inactive comes first: the speaker's own colour is used only while the track is active.
    nazev_->nastavBarvu(!aktivni                        ? &PruvodceBarvy::t3
                        : mluvci_ == PruvodceMluvci::ja ? &PruvodceBarvy::ja
                                                        : &PruvodceBarvy::ostatniText);
    meridlo_->nastavAktivniStopu(aktivni, proc);
}

}  // namespace kvelo
