/*
 * Empties a layout from the front, depth first, since deleting a nested layout alone would leave
 * its widgets alive.
 */
#include "ui/pruvodce/PruvodceVyprazdni.h"

#include <QLayout>
#include <QWidget>

namespace kvelo {

void pruvodceVyprazdni(QLayout& layout) {
    while (QLayoutItem* polozka = layout.takeAt(0)) {
        if (QLayout* vnoreny = polozka->layout()) {
            pruvodceVyprazdni(*vnoreny);
        }
        delete polozka->widget();
        delete polozka;
    }
}

}  // namespace kvelo
