#pragma once

#include "store/Seance.h"

#include <optional>

namespace kvelo {

// What to do next while the test recording's transcript is being made,
// from its stored state and the transcription model's readiness. A failure
// while the model was not ready is taken for the missing model: the
// recording is queued again once, after the model has become ready, and
// only when that wait was seen.
namespace PruvodceCekaniNaModel {

struct Krok {
    enum class Druh { cekat, hotovo, zaraditZnovu, chyba };
    Druh druh = Druh::cekat;
    std::optional<double> postup;  // cekat only

    bool operator==(const Krok&) const = default;
};

Krok dalsi(StavSeance stav, std::optional<double> postup, bool modelPripraven, bool cekaloNaModel,
           bool znovuZarazeno);

}  // namespace PruvodceCekaniNaModel
}  // namespace kvelo
