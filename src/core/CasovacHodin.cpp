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

namespace {

int milisekund(double sekundy) {
    return static_cast<int>(std::ceil(Hodiny::nejdelsiCekani(sekundy) * 1000.0));
}

}  // namespace

void CasovacHodin::naplanuj() {
    casovac_->start(milisekund(std::max(0.0, dalsi_ - Hodiny::monotonni())));
}

void CasovacHodin::over() {
    const double ted = Hodiny::monotonni();
    if (ted < dalsi_) {
        naplanuj();
        return;
    }
    const bool dohani = ted >= dalsi_ + perioda_;
    dalsi_ = dohani ? ted + perioda_ : dalsi_ + perioda_;
    // The timer repeats: running a period apart by the system's clock, its
    // next firing is already the next period's, and arming it again at each
    // firing would cost the event loop a timer's removal and registration
    // ten times a second. It is armed anew after a firing more than a period
    // late, after a shorter first wait, and under a clock that a test
    // advances by hand.
    if (dohani || casovac_->interval() != milisekund(perioda_)) {
        naplanuj();
    }
    // Last: the firing may destroy this timer.
    const auto tik = tik_;
    tik();
}

}  // namespace kvelo
