#include "app/OAplikaci.h"

#include "brand/Znacka.h"
#include "core/Balicek.h"
#include "platform/plocha/Dialogy.h"

namespace kvelo {

void ukazOAplikaci() {
    Dialogy::aktualni().oAplikaci(QStringLiteral("O\u00A0aplikaci Kvelo"),
                                  Znacka::nazev() + QStringLiteral(" ") + Balicek::verze());
}

}  // namespace kvelo
