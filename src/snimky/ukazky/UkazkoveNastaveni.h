#pragma once

#include "app/nastaveni/ModelNastaveni.h"

#include <memory>

namespace kvelo {

class KnihovnaModel;

// The settings window's model over the application's settings with the
// renders' fixed values, which the tabs show instead of stored lists and
// measurements and which no action of the tabs changes, and over the
// sample library `knihovna`, which must outlive it. `claudeVMacu`, when
// given, says whether the claude program is there. Main thread.
std::unique_ptr<ModelNastaveni> ukazkovyModelNastaveni(KNNahledNastaveni nahled,
                                                       KnihovnaModel& knihovna,
                                                       std::function<bool()> claudeVMacu = {});

}  // namespace kvelo
