#pragma once

#include "core/Samotest.h"

// The sections of the reliability suite, each in the suite's order; every
// one removes what it made.
namespace kvelo {

// "verze: " transcript versions, through the real store in the separated
// library.
void samotestVerzi(Kontroly& k);

}  // namespace kvelo
