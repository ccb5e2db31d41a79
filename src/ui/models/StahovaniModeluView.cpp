#include "ui/models/StahovaniModeluView.h"

#include "platform/plocha/Plocha.h"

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
        case AkceModelu::stahnout:
        case AkceModelu::pokracovat:
            model_.spust();
            break;
        case AkceModelu::pozastavit:
            model_.zrus();
            break;
        case AkceModelu::zahodit:
            model_.zahodCastecne();
            break;
        case AkceModelu::otevritUloziste:
            // Linux has no storage page in its settings: the file manager on the
            // models folder shows what takes the space and lets the user free it.
            Plocha::aktualni().otevriSlozku(model_.slozka());
            break;
        case AkceModelu::otevritWeb:
            Plocha::aktualni().otevriAdresu(QStringLiteral("https://") + ChybaModelu::web());
            break;
    }
}

}  // namespace kvelo
