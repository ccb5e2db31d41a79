#pragma once

namespace kvelo::test {

// Counts the allocations through operator new that the thread which made it
// does while it lives: this test program replaces the global operator new
// and delete to count them. A capture callback must not allocate at all.
class PocitadloAlokaci {
public:
    PocitadloAlokaci();
    ~PocitadloAlokaci();

    PocitadloAlokaci(const PocitadloAlokaci&) = delete;
    PocitadloAlokaci& operator=(const PocitadloAlokaci&) = delete;

    int pocet() const { return pocet_; }

private:
    int pocet_ = 0;
};

}  // namespace kvelo::test
