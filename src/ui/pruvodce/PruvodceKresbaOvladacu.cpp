/*
 * Gives the guide's black and white at a chosen opacity and tells whether an enabled control holds
 * the focus.
 */
#include "ui/pruvodce/PruvodceKresbaOvladacu.h"

#include "ui/spolecne/LiVzhled.h"

#include <QWidget>

namespace kvelo {

QColor pruvodceCerna(qreal pruhlednost) {
    return LiBarvy::cerna.stala(pruhlednost);
}

QColor pruvodceBila(qreal pruhlednost) {
    return LiBarvy::bila.stala(pruhlednost);
}

bool pruvodceMaFokus(const QWidget& w) {
    return w.hasFocus() && w.isEnabled();
}

}  // namespace kvelo
