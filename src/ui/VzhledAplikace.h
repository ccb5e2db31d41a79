#pragma once

#include "core/Nastaveni.h"

#include <QPalette>

namespace kvelo {

// Kvelo's own light or dark colours for the whole application; the renders
// paint with the same ones.
QPalette paletaAplikace(bool tmava);

// Gives the application the palette of an appearance: the light or dark one
// above, or, following the desktop, the platform theme's own. Main thread
// only; without a widget application nothing happens.
void nastavVzhled(Vzhled vzhled);

// Applies every appearance `nastaveni` announces (Nastaveni::pouzitVzhled)
// for as long as it lives.
void zapojVzhled(Nastaveni& nastaveni);

}  // namespace kvelo
