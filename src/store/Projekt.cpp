#include "store/Projekt.h"

namespace kvelo {

const QString Projekt::nezarazeno = QStringLiteral("Nezařazeno");

Barva Projekt::nsBarva() const {
    return Barva::zHex(barva).value_or(Barva::seda());
}

}  // namespace kvelo
