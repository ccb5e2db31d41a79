/*
 * Pairs a control with its label for the settings forms, either as the label alone or as a whole
 * row built on it.
 */
#include "ui/nastaveni/RadekNastaveni.h"

#include "ui/spolecne/ProstyText.h"

#include <QFormLayout>
#include <QLabel>

namespace kvelo {

QLabel* popisekOvladace(const QString& popis, QWidget* ovladac, QWidget* rodic) {
    ovladac->setAccessibleName(popis);
    QLabel* popisek = popisekTextu(popis, rodic);
    popisek->setBuddy(ovladac);
    return popisek;
}

QWidget* radekNastaveni(const QString& popis, QWidget* ovladac, QWidget* rodic) {
    auto* w = new QWidget(rodic);
    auto* f = new QFormLayout(w);
    f->setContentsMargins(0, 0, 0, 0);
    // The row becomes the control's parent, so hiding or deleting it takes the control along.
    ovladac->setParent(w);
    f->addRow(popisekOvladace(popis, ovladac, w), ovladac);
    return w;
}

}  // namespace kvelo
