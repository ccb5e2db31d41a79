/*
 * Folds the states of several models into one phase, one pair of byte counts and one speed. A
 * single pass adds up the bytes and notes which states occur; the phase is then chosen from those
 * notes by a fixed precedence.
 */
#include "models/SouhrnModelu.h"

namespace kvelo {

SouhrnModelu SouhrnModelu::z(const QList<ModelWhisper>& modely, const StavyModelu& stavy) {
    using D = StavModelu::Druh;
    SouhrnModelu souhrn;
    bool stahuje = false;
    bool overuje = false;
    bool pozastaveno = false;
    bool nezjisteno = false;
    qsizetype pripravenych = 0;
    std::optional<ChybaModelu> prvniChyba;
    std::optional<double> rychlost;
    for (const ModelWhisper& model : modely) {
        const StavModelu stav = stavy.value(model.id);
        souhrn.celkem += model.velikost;
        switch (stav.druh) {
            case D::stahuje:
                stahuje = true;
                souhrn.stazeno += stav.prubeh.stazeno;
                if (stav.prubeh.rychlost) {
                    // With several downloads at once, the last one in the list that knows its
                    // speed is used; speeds are not added.
                    rychlost = stav.prubeh.rychlost;
                }
                break;
            case D::pozastaveno:
                pozastaveno = true;
                souhrn.stazeno += stav.prubeh.stazeno;
                break;
            case D::chyba:
                souhrn.stazeno += stav.prubeh.stazeno;
                // The first failure in list order is the one shown.
                if (!prvniChyba) {
                    prvniChyba = stav.chyba;
                }
                break;
            case D::overuje:
                overuje = true;
                // A file being verified is fully downloaded, so it counts with its whole size.
                souhrn.stazeno += model.velikost;
                break;
            case D::pripraven:
                ++pripravenych;
                souhrn.stazeno += model.velikost;
                break;
            case D::nezjisteno:
                nezjisteno = true;
                break;
            case D::chybi:
                break;
        }
    }
    using F = Faze::Druh;
    // Work in progress outranks a failure: with one model downloading and another failed, the
    // phase is stahuje, and the error shows once nothing runs.
    if (stahuje) {
        souhrn.faze = {F::stahuje, {}};
        souhrn.rychlost = rychlost;
    } else if (overuje) {
        souhrn.faze = {F::overuje, {}};
    } else if (prvniChyba) {
        souhrn.faze = {F::chyba, prvniChyba};
    } else if (pozastaveno) {
        // An empty list ends up here as well, since 0 equals 0.
        souhrn.faze = {F::pozastaveno, {}};
    } else if (pripravenych == modely.size()) {
        souhrn.faze = {F::pripraven, {}};
    } else if (nezjisteno) {
        souhrn.faze = {F::zjistuje, {}};
    } else {
        souhrn.faze = {F::chybi, {}};
    }
    return souhrn;
}

}  // namespace kvelo
