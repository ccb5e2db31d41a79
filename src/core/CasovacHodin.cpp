#include "core/CasovacHodin.h"

#include "core/Hodiny.h"
#include "core/PravidlaVlaken.h"

#include <QTimer>

#include <algorithm>
#include <cmath>

namespace kvelo {

CasovacHodin::CasovacHodin(double perioda, std::function<void()> tik)
    : perioda_(perioda),
      dalsi_(Hodiny::monotonni() + perioda),
      tik_(std::move(tik)),
      casovac_(new QTimer),
      zivy_(std::make_shared<bool>(true)) {
    KVELO_JEN_HLAVNI_VLAKNO();
    casovac_->setSingleShot(true);
    casovac_->setTimerType(Qt::PreciseTimer);
    QObject::connect(casovac_, &QTimer::timeout, casovac_, [this, zivy = std::weak_ptr(zivy_)] {
        if (const auto z = zivy.lock(); z && *z) {
            over();
        }
    });
    naplanuj();
}

CasovacHodin::~CasovacHodin() {
    *zivy_ = false;
    casovac_->stop();
    // The timer may be the one whose firing runs now: Qt deletes it once
    // that firing has returned.
    casovac_->deleteLater();
}

void CasovacHodin::naplanuj() {
    const double zbyva = std::max(0.0, dalsi_ - Hodiny::monotonni());
    casovac_->start(static_cast<int>(std::ceil(Hodiny::nejdelsiCekani(zbyva) * 1000.0)));
}

void CasovacHodin::over() {
    const double ted = Hodiny::monotonni();
    if (ted < dalsi_) {
        naplanuj();
        return;
    }
    dalsi_ = ted >= dalsi_ + perioda_ ? ted + perioda_ : dalsi_ + perioda_;
    naplanuj();
    // Last: the firing may destroy this timer.
    const auto tik = tik_;
    tik();
}

}  // namespace kvelo
