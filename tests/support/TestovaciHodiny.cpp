/*
 * Keeps three readings under one mutex, so a test can move the time while other threads read it.
 * posun() adds to all three, spi() leaves monotonni_ behind, and nastavTed() touches only the wall
 * clock.
 */
#include "TestovaciHodiny.h"

#include <algorithm>
#include <cmath>

namespace kvelo::test {

TestovaciHodiny::TestovaciHodiny(QDateTime zacatek) : ted_(std::move(zacatek)) {}

QDateTime TestovaciHodiny::ted() const {
    std::lock_guard zamek(zamek_);
    return ted_;
}

double TestovaciHodiny::monotonni() const {
    std::lock_guard zamek(zamek_);
    return monotonni_;
}

double TestovaciHodiny::vcetneSpanku() const {
    std::lock_guard zamek(zamek_);
    return vcetneSpanku_;
}

// A wait of 5 s is cut to 0.002 s, one of 0.001 s stays.
double TestovaciHodiny::nejdelsiCekani(double sekundy) const {
    return std::min(sekundy, 0.002);
}

void TestovaciHodiny::posun(double sekundy) {
    std::lock_guard zamek(zamek_);
    // Rounded to whole milliseconds: 0.0004 s leaves ted_ unchanged.
    ted_ = ted_.addMSecs(std::llround(sekundy * 1000.0));
    monotonni_ += sekundy;
    vcetneSpanku_ += sekundy;
}

void TestovaciHodiny::spi(double sekundy) {
    std::lock_guard zamek(zamek_);
    ted_ = ted_.addMSecs(std::llround(sekundy * 1000.0));
    vcetneSpanku_ += sekundy;
}

void TestovaciHodiny::nastavTed(const QDateTime& ted) {
    std::lock_guard zamek(zamek_);
    ted_ = ted;
}

}  // namespace kvelo::test
