#include "ui/pruvodceokno/KrokyPruvodce.h"

#include "ui/pruvodce/PruvodceBloky.h"
#include "ui/pruvodce/PruvodceKrokMikrofon.h"
#include "ui/pruvodce/PruvodceKrokPravidla.h"
#include "ui/pruvodce/PruvodceKrokVitej.h"
#include "ui/pruvodce/PruvodceKrokZvuk.h"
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
    switch (krok) {
        case PruvodceKrok::vitej:
            return new PruvodceKrokVitej(rodic);
        case PruvodceKrok::mikrofon:
            return new PruvodceKrokMikrofon(model, rodic);
        case PruvodceKrok::zvukOstatnich:
            return new PruvodceKrokZvuk(model, rodic);
        case PruvodceKrok::pravidla:
            return new PruvodceKrokPravidla(model, PruvodceVeta::vychozi(), rodic);
        case PruvodceKrok::pojmenovani:
        case PruvodceKrok::projekty:
        case PruvodceKrok::zkusebniNahravka:
        case PruvodceKrok::hotovo:
            break;
    }
    return jenNadpis(krok, rodic);
}

}  // namespace kvelo
