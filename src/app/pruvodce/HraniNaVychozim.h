#pragma once

#include "platform/zvuk/ZvukoveOvladani.h"

#include <QString>

#include <memory>
#include <vector>

namespace kvelo {

// Plays mono samples at `frekvence` on the default output, as a call
// application's sound plays (it follows the default output), without waiting
// for them; destroying the result cuts them off. Null, with `chyba` filled
// in, when the sound server refused.
std::unique_ptr<ZvukoveOvladani::Prehravani> hrajNaVychozim(std::vector<float> vzorky,
                                                            double frekvence, QString& chyba);

}  // namespace kvelo
