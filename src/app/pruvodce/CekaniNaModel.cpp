/*
 * Maps a stored recording state to the wizard's next step as a pure function; the caller remembers
 * whether a wait was seen and whether a requeue was made.
 */
#include "app/pruvodce/CekaniNaModel.h"

namespace kvelo::PruvodceCekaniNaModel {

Krok dalsi(StavSeance stav, std::optional<double> postup, bool modelPripraven, bool cekaloNaModel,
           bool znovuZarazeno) {
    switch (stav) {
        case StavSeance::nahrava:
        case StavSeance::ceka:
            return {};
        case StavSeance::zpracovava:
            return {Krok::Druh::cekat, postup};
        case StavSeance::hotovo:
            return {Krok::Druh::hotovo, {}};
        case StavSeance::chyba:
            break;
    }
    // A failure without a ready model keeps the wizard waiting; the verdict comes on a later call,
    // once the model is ready.
    if (!modelPripraven) {
        return {};
    }
    return {cekaloNaModel && !znovuZarazeno ? Krok::Druh::zaraditZnovu : Krok::Druh::chyba, {}};
}

}  // namespace kvelo::PruvodceCekaniNaModel
