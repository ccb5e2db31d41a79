/*
 * Builds an unparented one-line text and changes only its horizontal size policy; the vertical one
 * stays as PruvodceSazba set it.
 */
#include "ui/pruvodce/PruvodceRadekTextu.h"

namespace kvelo {

PruvodceSazba* pruvodceRadekTextu(const QString& text, const QFont& pismo, PruvodceBarva barva) {
    auto* s = new PruvodceSazba(text, pismo, barva);
    s->nastavJedenRadek(true);
    QSizePolicy politika = s->sizePolicy();
    politika.setHorizontalPolicy(QSizePolicy::Preferred);
    s->setSizePolicy(politika);
    return s;
}

}  // namespace kvelo
