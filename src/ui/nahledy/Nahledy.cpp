/*
 * Joins the screens' preview lists into one and offers a guard that runs an action at its end.
 */
#include "Nahled.h"

namespace kvelo {

std::shared_ptr<void> poKonci(std::function<void()> akce) {
    // The deleter runs even for a null pointer, when the last copy goes.
    return std::shared_ptr<void>(nullptr, [akce = std::move(akce)](void*) { akce(); });
}

QList<Nahled> nahledy(const OvladaceOken& o) {
    return nahledyPopoveru(o) + nahledyPanelu(o) + nahledyKnihovny() + nahledyDetailu() +
           nahledyNastaveni() + nahledyPruvodce() + nahledyPruvodceKroku() + nahledyOknaPruvodce() +
           nahledyVariantPruvodce() + nahledyAI() + nahledyModelu() + nahledyPovoleni() +
           nahledyHlasitehoPanelu() + nahledyHlaseni();
}

}  // namespace kvelo
