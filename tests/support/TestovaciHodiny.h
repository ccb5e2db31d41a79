#pragma once

#include "core/Hodiny.h"

#include <QDateTime>

#include <mutex>

namespace kvelo::test {

// A clock that moves only when the test says so, installed for as long as it
// lives. The wall clock and both monotonic readings advance together; spi()
// advances the wall clock and the clock that counts through sleep, as a
// computer that slept would.
class TestovaciHodiny final : public ZdrojCasu {
public:
    explicit TestovaciHodiny(QDateTime zacatek = QDateTime(QDate(2026, 1, 5), QTime(9, 0)));

    QDateTime ted() const override;
    double monotonni() const override;
    double vcetneSpanku() const override;
    // A short slice: code that waits for a deadline looks again soon after
    // the test advanced the clock.
    double nejdelsiCekani(double sekundy) const override;

    void posun(double sekundy);
    void spi(double sekundy);
    void nastavTed(const QDateTime& ted);

private:
    mutable std::mutex zamek_;
    QDateTime ted_;
    double monotonni_ = 1000.0;
    double vcetneSpanku_ = 1000.0;
    Hodiny::Nahrada nahrada_{*this};
};

}  // namespace kvelo::test
