/*
 * Builds the warning before a loss, picks the button that opens with the focus, and keeps the
 * pointer through which the installed dialogs are reached.
 */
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
    // Index 1 is "Zrušit" in the list above. Since vychozi stays empty, sFokusem() falls through
    // to this one and returns 1.
    o.zruseni = 1;
    return o;
}

std::optional<int> Otazka::sFokusem() const {
    const auto nenicivy = [this](std::optional<int> i) {
        // The range is checked before the role, so an index outside the list counts as no button.
        return i && *i >= 0 && *i < tlacitka.size() && tlacitka[*i].role != Role::znicit;
    };
    if (nenicivy(vychozi)) {
        return vychozi;
    }
    if (nenicivy(zruseni)) {
        return zruseni;
    }
    for (int i = 0; i < tlacitka.size(); ++i) {
        if (nenicivy(i)) {
            return i;
        }
    }
    return std::nullopt;
}

Dialogy*& Dialogy::nainstalovane() {
    static Dialogy* d = nullptr;
    return d;
}

Dialogy& Dialogy::aktualni() {
    return nainstalovana(nainstalovane(), "Dialogy");
}

}  // namespace kvelo
