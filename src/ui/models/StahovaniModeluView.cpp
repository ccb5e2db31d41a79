#include "ui/models/StahovaniModeluView.h"

#include "models/SpravceModelu.h"

#include <QDesktopServices>
#include <QVBoxLayout>

namespace kvelo {

StahovaniModeluView::StahovaniModeluView(SpravceModelu& spravce, bool vychoziAkce, QWidget* rodic,
                                         std::function<void(const QUrl&)> otevri)
    : QWidget(rodic), spravce_(spravce), otevri_(std::move(otevri)) {
    if (!otevri_) {
        otevri_ = [](const QUrl& adresa) { QDesktopServices::openUrl(adresa); };
    }
    auto* rozlozeni = new QVBoxLayout(this);
    rozlozeni->setContentsMargins(0, 0, 0, 0);
    obsah_ = new StahovaniModeluObsah(spravce_.souhrn(), vychoziAkce,
                                      [this](AkceModelu akce) { proved(akce); });
    rozlozeni->addWidget(obsah_);
    connect(&spravce_, &SpravceModelu::stavyZmeneny, this,
            [this] { obsah_->zobraz(spravce_.souhrn()); });
}

void StahovaniModeluView::proved(AkceModelu akce) {
    switch (akce) {
        case AkceModelu::stahnout:
        case AkceModelu::pokracovat:
            spravce_.spust();
            break;
        case AkceModelu::pozastavit:
            spravce_.zrus();
            break;
        case AkceModelu::zahodit:
            spravce_.zahodCastecne();
            break;
        case AkceModelu::otevritUloziste:
            // Linux has no storage page in its settings: the file manager on the
            // models folder shows what takes the space and lets the user free it.
            otevri_(QUrl::fromLocalFile(spravce_.slozka()));
            break;
        case AkceModelu::otevritWeb:
            otevri_(QUrl("https://" + ChybaModelu::web()));
            break;
    }
}

}  // namespace kvelo
