/*
 * Composes the about box's title and text in functions of their own, so both can be read without
 * opening a dialog.
 */
#include "app/OAplikaci.h"

#include "brand/Znacka.h"
#include "core/Balicek.h"
#include "platform/plocha/Dialogy.h"

namespace kvelo {

QString titulekOAplikaci() {
    return QStringLiteral("O\u00A0aplikaci Kvelo");
}

QString textOAplikaci() {
    return Znacka::nazev() + QStringLiteral(" ") + Balicek::verze();
}

void ukazOAplikaci() {
    Dialogy::aktualni().oAplikaci(titulekOAplikaci(), textOAplikaci());
}

}  // namespace kvelo
