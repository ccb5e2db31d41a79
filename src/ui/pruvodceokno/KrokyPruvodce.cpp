/*
 * Builds the view of a guide step through one switch, passing on the parent and, except for the
 * welcome step, the model. Nothing is remembered between calls, so asking twice for a step makes
 * two separate views.
 */
#include "ui/pruvodceokno/KrokyPruvodce.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceKrokHotovo.h"
#include "ui/pruvodce/PruvodceKrokMikrofon.h"
#include "ui/pruvodce/PruvodceKrokPojmenovani.h"
#include "ui/pruvodce/PruvodceKrokPravidla.h"
#include "ui/pruvodce/PruvodceKrokProjekty.h"
#include "ui/pruvodce/PruvodceKrokVitej.h"
#include "ui/pruvodce/PruvodceKrokZkusebni.h"
#include "ui/pruvodce/PruvodceKrokZvuk.h"

namespace kvelo {

QWidget* vytvorKrok(PruvodceModel& model, PruvodceKrok krok, QWidget* rodic) {
    switch (krok) {
        case PruvodceKrok::vitej:
            return new PruvodceKrokVitej(rodic);
        case PruvodceKrok::mikrofon:
            return new PruvodceKrokMikrofon(model, rodic);
        case PruvodceKrok::zvukOstatnich:
            return new PruvodceKrokZvuk(model, rodic);
        case PruvodceKrok::pravidla:
            return new PruvodceKrokPravidla(model, PruvodceVeta::vychozi(), rodic);
        case PruvodceKrok::pojmenovani:
            return new PruvodceKrokPojmenovani(model, rodic);
        case PruvodceKrok::projekty:
            return new PruvodceKrokProjekty(model, rodic);
        case PruvodceKrok::zkusebniNahravka:
            return new PruvodceKrokZkusebni(model, rodic);
        case PruvodceKrok::hotovo:
            return new PruvodceKrokHotovo(model, rodic);
    }
    // Reached only by a value that matches no case. The switch has no default, which lets the
    // compiler warn when a step is added to the enum without a view here.
    return nullptr;
}

}  // namespace kvelo
