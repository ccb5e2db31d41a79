/*
 * Swaps a column's widgets whenever the caller's key changes.
 */
#include "ui/pruvodce/PruvodceObmena.h"

#include "ui/pruvodce/PruvodceCastiKroku.h"

#include <QVBoxLayout>

namespace kvelo {

PruvodceObmena::PruvodceObmena(int mezera, QWidget* rodic)
    : QWidget(rodic), sloupec_(pruvodceSloupec(this, mezera)) {}

void PruvodceObmena::nastav(int klic, const std::function<QList<QWidget*>()>& vyrob) {
    if (klic == klic_) {
        return;
    }
    // Keys must not be -1, the value klic_ starts with, or the first build would be skipped.
    klic_ = klic;
    while (QLayoutItem* polozka = sloupec_->takeAt(0)) {
        // takeAt only detaches the item, so widget and item are both deleted here.
        delete polozka->widget();
        delete polozka;
    }
    for (QWidget* w : vyrob()) {
        sloupec_->addWidget(w);
    }
}

}  // namespace kvelo
