/*
 * Stores the mode and signals only real changes, so repeated calls stay silent.
 */
#include "app/RezimAplikace.h"

namespace kvelo {

void RezimAplikace::nastavBeznou(bool bezna) {
    if (bezna_ != bezna) {
        bezna_ = bezna;
        emit beznaChanged(bezna);
    }
}

}  // namespace kvelo
