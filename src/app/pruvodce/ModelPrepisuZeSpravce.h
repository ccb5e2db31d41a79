#pragma once

#include "models/SouhrnModelu.h"
#include "wizard/PruvodceSluzby.h"

namespace kvelo {

class SpravceModelu;

// The transcription model's state as the wizard shows it, from the
// application's model manager. Main thread, where the manager lives.
class ModelPrepisuZeSpravce final : public SluzbaModeluPrepisu {
public:
    explicit ModelPrepisuZeSpravce(SpravceModelu& spravce) : spravce_(spravce) {}

    PruvodceStavModelu stav() override;
    std::unique_ptr<OdberPruvodce> sleduj(
        std::function<void(const PruvodceStavModelu&)> zmena) override;
    void pokracovat() override;

    static PruvodceStavModelu prevod(const SouhrnModelu& souhrn);

private:
    SpravceModelu& spravce_;
};

// Launch at login through the application's own switch.
class SluzbaSpousteniKvelo final : public SluzbaSpousteni {
public:
    bool zapnuto() override;
    void nastav(bool zapnout) override;
};

}  // namespace kvelo
