/*
 * Passes the manager's state and signals to the views and their button presses back to the manager
 * or the desktop. It holds no copy of the state, so each read asks the manager afresh.
 */
#include "app/modely/StahovaniModeluModel.h"

#include "models/ChybaModelu.h"
#include "models/SpravceModelu.h"
#include "platform/plocha/Plocha.h"

namespace kvelo {

StahovaniModeluModel::StahovaniModeluModel(SpravceModelu& spravce, QObject* rodic)
    : QObject(rodic), spravce_(spravce) {
    // Signal to signal: the manager's notice goes straight on, and the connection ends with either
    // object.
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

void StahovaniModeluModel::otevriSlozku() {
    Plocha::aktualni().otevriSlozku(spravce_.slozka());
}

void StahovaniModeluModel::otevriWeb() {
    // The scheme is added here because web() also serves as the button's visible text.
    Plocha::aktualni().otevriAdresu(QStringLiteral("https://") + ChybaModelu::web());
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
