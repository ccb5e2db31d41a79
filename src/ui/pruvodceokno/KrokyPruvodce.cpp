#include "ui/pruvodceokno/KrokyPruvodce.h"

#include "ui/pruvodce/PruvodceBloky.h"
#include "wizard/PruvodceModel.h"

#include <QVBoxLayout>

namespace kvelo {

namespace {

// A step whose own view is not in this build: its name as the heading.
QWidget* jenNadpis(PruvodceKrok krok, QWidget* rodic) {
    auto* stranka = new QWidget(rodic);
    auto* sloupec = new QVBoxLayout(stranka);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->addWidget(new PruvodceNadpis(nazev(krok), QString(), stranka));
    sloupec->addStretch();
    return stranka;
}

}  // namespace

QWidget* vytvorKrok(PruvodceModel& model, PruvodceKrok krok, QWidget* rodic) {
    Q_UNUSED(model);
    switch (krok) {
        case PruvodceKrok::vitej:
        case PruvodceKrok::mikrofon:
        case PruvodceKrok::zvukOstatnich:
        case PruvodceKrok::pravidla:
        case PruvodceKrok::pojmenovani:
        case PruvodceKrok::projekty:
        case PruvodceKrok::zkusebniNahravka:
        case PruvodceKrok::hotovo:
            break;
    }
    return jenNadpis(krok, rodic);
}

}  // namespace kvelo
