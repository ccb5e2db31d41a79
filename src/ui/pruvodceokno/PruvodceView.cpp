/*
 * Lays the side panel and the step column out on a fixed-size background, and passes the
 * less-motion setting on to the model and both parts.
 */
#include "ui/pruvodceokno/PruvodceView.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceVzhled.h"
#include "ui/pruvodceokno/PruvodceObsah.h"
#include "ui/pruvodceokno/PruvodcePanel.h"

#include <QPainter>

namespace kvelo {

PruvodceView::PruvodceView(PruvodceModel& model, QWidget* rodic)
    : QWidget(rodic),
      model_(model),
      panel_(new PruvodcePanel(model, this)),
      obsah_(new PruvodceObsah(model, this)) {
    setFixedSize(PruvodceMiry::okno);
    panel_->move(PruvodceMiry::panelOkraj, PruvodceMiry::panelOkraj);
    obsah_->move(PruvodceMiry::obsahX, 0);
    // Takes over the model's setting at the start; both children must exist by now, since the call
    // goes straight to them.
    nastavOmezitPohyb(model.omezitPohyb());
}

void PruvodceView::nastavOmezitPohyb(bool omezit) {
    omezitPohyb_ = omezit;
    model_.nastavOmezitPohyb(omezit);
    panel_->nastavOmezitPohyb(omezit);
    obsah_->nastavOmezitPohyb(omezit);
}

void PruvodceView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), PruvodceBarvy::pro(*this).okno);
}

}  // namespace kvelo
