#include "app/AppStav.h"

namespace kvelo {

AppStav& AppStav::shared() {
    static AppStav* stav = new AppStav;
    return *stav;
}

AppStav::AppStav() : detektor_(std::make_unique<DetektorHovoru>()) {
    detektor_->nastavNabidku(this);
}

void AppStav::setNabidka(const std::optional<ZjistenyHovor>& nabidka) {
    nabidka_ = nabidka;
    emit nabidkaChanged();
}

void AppStav::setZbyvaOdpocet(std::optional<int> sekund) {
    zbyvaOdpocet_ = sekund;
    emit zbyvaOdpocetChanged();
}

void AppStav::pozastavitOdpocet() {
    setZbyvaOdpocet(std::nullopt);
}

}  // namespace kvelo
