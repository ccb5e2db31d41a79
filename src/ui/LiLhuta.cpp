/*
 * Keeps the deadline as an absolute time and uses the timer only to wake up and compare it with
 * the clock; a stored action is what marks the deadline as running.
 */
#include "ui/LiLhuta.h"

#include "core/Hodiny.h"

#include <cmath>

namespace kvelo {

LiLhuta::LiLhuta(QObject* rodic) : QObject(rodic) {
    casovac_.setSingleShot(true);
    connect(&casovac_, &QTimer::timeout, this, &LiLhuta::zkontroluj);
}

void LiLhuta::spust(double sekundy, std::function<void()> akce) {
    doKdy_ = Hodiny::monotonni() + sekundy;
    akce_ = std::move(akce);
    naplanuj();
}

void LiLhuta::zrus() {
    akce_ = nullptr;
    casovac_.stop();
}

void LiLhuta::zkontroluj() {
    if (!akce_) {
        return;
    }
    if (Hodiny::monotonni() < doKdy_) {
        naplanuj();
        return;
    }
    // Cleared first: the action may start the deadline again.
    auto akce = std::move(akce_);
    akce_ = nullptr;
    casovac_.stop();
    akce();
}

void LiLhuta::naplanuj() {
    const double zbyva = std::max(0.0, doKdy_ - Hodiny::monotonni());
    // Rounded up to whole milliseconds: a wait of 0.2504 s becomes 251, as 250 would wake just
    // before the deadline.
    casovac_.start(int(std::ceil(Hodiny::nejdelsiCekani(zbyva) * 1000)));
}

}  // namespace kvelo
