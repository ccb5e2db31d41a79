#include "ui/pruvodceokno/PruvodceView.h"

#include "ui/pruvodceokno/BarvyRamce.h"
#include "ui/pruvodceokno/PruvodceObsah.h"
#include "ui/pruvodceokno/PruvodcePanel.h"
#include "wizard/PruvodceModel.h"

#include <QPainter>

namespace kvelo {

namespace {
constexpr int okrajPanelu = 8;
constexpr int obsahX = 208;
}  // namespace

PruvodceView::PruvodceView(PruvodceModel& model, QWidget* rodic)
    : QWidget(rodic),
      model_(model),
      panel_(new PruvodcePanel(model, this)),
      obsah_(new PruvodceObsah(model, this)) {
    setFixedSize(velikost);
    panel_->move(okrajPanelu, okrajPanelu);
    obsah_->move(obsahX, 0);
    nastavOmezitPohyb(model.omezitPohyb());
}

void PruvodceView::nastavOmezitPohyb(bool omezit) {
    omezitPohyb_ = omezit;
    model_.nastavOmezitPohyb(omezit);
    panel_->nastavOmezitPohyb(omezit);
    obsah_->nastavOmezitPohyb(omezit);
}

void PruvodceView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), BarvyRamce::pro(*this).okno);
}

}  // namespace kvelo
