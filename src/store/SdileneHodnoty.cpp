#include "store/SdileneHodnoty.h"

namespace kvelo {

void SdileneHodnoty::sdilej(QString& text) {
    const auto it = texty_.constFind(text);
    if (it == texty_.cend()) {
        texty_.insert(text);
    } else {
        text = *it;
    }
}

void SdileneHodnoty::sdilej(QStringList& seznam) {
    const auto it = seznamy_.constFind(seznam);
    if (it != seznamy_.cend()) {
        seznam = *it;
        return;
    }
    for (QString& polozka : seznam) {
        sdilej(polozka);
    }
    // As long as it has to be, not as long as it grew.
    seznam.squeeze();
    seznamy_.insert(seznam);
}

template <typename Hodnoty>
void SdileneHodnoty::sdilejHodnoty(Hodnoty& hodnoty) {
    sdilej(hodnoty.projekt);
    sdilej(hodnoty.zdroj);
    if (hodnoty.aplikace) {
        sdilej(*hodnoty.aplikace);
    }
    sdilej(hodnoty.mluvci);
}

void SdileneHodnoty::sdilej(Prepis& prepis) {
    const std::lock_guard drzeni(zamek_);
    sdilejHodnoty(prepis);
    // The snapshot of the values read holds the same texts once more.
    if (prepis.zaklad) {
        sdilejHodnoty(*prepis.zaklad);
    }
}

}  // namespace kvelo
