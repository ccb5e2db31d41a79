#pragma once

#include "library/PrehravacZvuku.h"

namespace kvelo::bench {

// A player that plays nothing: the library window's benchmarks measure the
// views, not the start of the system's media framework.
class BezZvuku final : public PrehravacZvuku {
public:
    void otevri(const QString&) override {}
    void zavri() override {}
    void hraj(float) override {}
    void pozastav() override {}
    void nastavRychlost(float) override {}
    void skoc(double) override {}
    double pozice() const override { return 0; }
};

}  // namespace kvelo::bench
