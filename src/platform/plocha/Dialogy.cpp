#include "platform/plocha/Dialogy.h"

namespace kvelo {

Otazka Otazka::predZtratou(const QString& titulek, const QString& text, const QString& informace,
                           const QString& tlacitko) {
    Otazka o;
    o.znak = Znak::varovani;
    o.titulek = titulek;
    o.text = text;
    o.informace = informace;
    o.tlacitka = {{tlacitko, Role::znicit}, {QStringLiteral("Zrušit"), Role::odmitnout}};
    o.zruseni = 1;
    return o;
}

Dialogy*& Dialogy::nainstalovane() {
    static Dialogy* d = nullptr;
    return d;
}

Dialogy& Dialogy::aktualni() {
    return nainstalovana(nainstalovane(), "Dialogy");
}

}  // namespace kvelo
