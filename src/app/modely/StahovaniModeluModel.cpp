#include "app/modely/StahovaniModeluModel.h"

#include "models/SpravceModelu.h"

namespace kvelo {

StahovaniModeluModel::StahovaniModeluModel(SpravceModelu& spravce, QObject* rodic)
    : QObject(rodic), spravce_(spravce) {
    connect(&spravce_, &SpravceModelu::stavyZmeneny, this, &StahovaniModeluModel::stavyZmeneny);
    connect(&spravce_, &SpravceModelu::vsePripravenoZmeneno, this,
            &StahovaniModeluModel::vsePripravenoZmeneno);
}

SouhrnModelu StahovaniModeluModel::souhrn() const {
    return spravce_.souhrn();
}

bool StahovaniModeluModel::vsePripraveno() const {
    return spravce_.vsePripraveno();
}

QString StahovaniModeluModel::slozka() const {
    return spravce_.slozka();
}

void StahovaniModeluModel::spust() {
    spravce_.spust();
}

void StahovaniModeluModel::zrus() {
    spravce_.zrus();
}

void StahovaniModeluModel::zahodCastecne() {
    spravce_.zahodCastecne();
}

}  // namespace kvelo
