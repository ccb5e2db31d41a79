#include "brand/Znacka.h"

namespace kvelo::Znacka {

QString nazev() {
    // A Linux build has no bundle whose name could differ from the product's,
    // so the display name is the product's own.
    return QStringLiteral("Kvelo");
}

}  // namespace kvelo::Znacka
