#pragma once

#include "library/PrehravacZvuku.h"

namespace kvelo {

// The renders' player: it opens and plays nothing, so that painting a
// window never reaches the sound server. Its position stands where it was
// moved to.
class TichyPrehravac final : public PrehravacZvuku {
public:
    void otevri(const QString&) override { pozice_ = 0; }
    void zavri() override {}
    void hraj(float) override {}
    void pozastav() override {}
    void nastavRychlost(float) override {}
    void skoc(double sekundy) override { pozice_ = sekundy; }
    double pozice() const override { return pozice_; }

private:
    double pozice_ = 0;
};

}  // namespace kvelo
