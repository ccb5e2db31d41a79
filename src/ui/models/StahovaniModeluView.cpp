/*
 * Connects a panel to a model in both directions: the model's change signal makes the panel redraw
 * from a fresh summary, and a button's action comes back to proved, which calls the model. The
 * buttons change only through that signal, not directly on a click.
 */
#include "ui/models/StahovaniModeluView.h"

#include <QVBoxLayout>

namespace kvelo {

StahovaniModeluView::StahovaniModeluView(StahovaniModeluModel& model, bool vychoziAkce,
                                         QWidget* rodic)
    : QWidget(rodic), model_(model) {
    auto* rozlozeni = new QVBoxLayout(this);
    rozlozeni->setContentsMargins(0, 0, 0, 0);
    obsah_ = new StahovaniModeluObsah(model_.souhrn(), vychoziAkce,
                                      [this](AkceModelu akce) { proved(akce); });
    rozlozeni->addWidget(obsah_);
    connect(&model_, &StahovaniModeluModel::stavyZmeneny, this,
            [this] { obsah_->zobraz(model_.souhrn()); });
}

void StahovaniModeluView::proved(AkceModelu akce) {
    switch (akce) {
        // Starting and resuming are the same call on the model.
        case AkceModelu::stahnout:
        case AkceModelu::pokracovat:
            model_.spust();
            break;
        // Pausing calls zrus; discarding the partial data is a separate action below.
        case AkceModelu::pozastavit:
            model_.zrus();
            break;
        case AkceModelu::zahodit:
            model_.zahodCastecne();
            break;
        case AkceModelu::otevritUloziste:
            model_.otevriSlozku();
            break;
        case AkceModelu::otevritWeb:
            model_.otevriWeb();
            break;
    }
}

}  // namespace kvelo
