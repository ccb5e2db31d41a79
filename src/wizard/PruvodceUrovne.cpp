/*
 * Keeps two rolling level histories that start full of silence, so between calls each list holds
 * exactly 96 values, and each mutator ends with one zmena().
 */
#include "wizard/PruvodceUrovne.h"

#include <algorithm>
#include <cmath>

namespace kvelo {

const QList<double>& PruvodceUrovne::ticho() {
    static const QList<double> t(delkaHistorie, 0.0);
    return t;
}

PruvodceUrovne::PruvodceUrovne(QObject* rodic) : QObject(rodic), ja_(ticho()), ostatni_(ticho()) {}

void PruvodceUrovne::pridej(QList<double>& historie, double uroven) {
    // The finite check comes first: clamp would pass NaN through, as its comparisons with 0 and 1
    // are both false. So 1.7 is stored as 1, NaN as 0.
    historie.append(std::isfinite(uroven) ? std::clamp(uroven, 0.0, 1.0) : 0.0);
    if (historie.size() > delkaHistorie) {
        historie.remove(0, historie.size() - delkaHistorie);
    }
    emit zmena();
}

void PruvodceUrovne::pridejJa(double uroven) {
    pridej(ja_, uroven);
}

void PruvodceUrovne::pridejOstatni(double uroven) {
    pridej(ostatni_, uroven);
}

void PruvodceUrovne::nastavCas(double cas) {
    cas_ = cas;
    emit zmena();
}

void PruvodceUrovne::vynulujJa() {
    ja_ = ticho();
    emit zmena();
}

void PruvodceUrovne::vynulujOstatni() {
    ostatni_ = ticho();
    emit zmena();
}

void PruvodceUrovne::vynuluj() {
    ja_ = ticho();
    ostatni_ = ticho();
    cas_ = 0;
    emit zmena();
}

}  // namespace kvelo
