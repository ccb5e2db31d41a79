#pragma once

#include <functional>
#include <memory>

class QTimer;

namespace kvelo {

// A repeating timer on the main thread's event loop that counts time by the
// one injectable clock (Hodiny::monotonni): it fires once each `perioda`
// seconds of that clock, so a test that advances its clock drives it without
// waiting. A late firing is not made up for: the next one comes a period
// after it, as a timer with leeway does. Destroying it stops it, also from
// inside its own firing.
class CasovacHodin {
public:
    CasovacHodin(double perioda, std::function<void()> tik);
    ~CasovacHodin();

    CasovacHodin(const CasovacHodin&) = delete;
    CasovacHodin& operator=(const CasovacHodin&) = delete;

private:
    void naplanuj();
    void over();

    const double perioda_;
    double dalsi_;
    const std::function<void()> tik_;
    QTimer* casovac_;
    // Cleared by the destructor; a firing that destroyed its own timer
    // finds it so and touches nothing more.
    std::shared_ptr<bool> zivy_;
};

}  // namespace kvelo
