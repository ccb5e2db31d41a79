/*
 * Puts the settings model together from the shared settings and the given preview values;
 * `knihovna` goes in by address, so nothing here keeps it alive.
 */
#include "snimky/ukazky/UkazkoveNastaveni.h"

namespace kvelo {

std::unique_ptr<ModelNastaveni> ukazkovyModelNastaveni(KNNahledNastaveni nahled,
                                                       KnihovnaModel& knihovna,
                                                       std::function<bool()> claudeVMacu) {
    return std::make_unique<ModelNastaveni>(Nastaveni::shared(), std::move(nahled), nullptr,
                                            &knihovna, std::move(claudeVMacu));
}

}  // namespace kvelo
