/*
 * Collects the permission messages by calling the application's own text functions with fixed
 * sample states, so checks read the real wording.
 */
#include "selftest/HlaskyOPovoleni.h"

#include "app/OvladacUpozorneni.h"
#include "permissions/HlaskyPovoleni.h"

namespace kvelo {

QStringList hlaskyOPovoleni() {
    using P = PruvodcePovoleni;
    // Each waiting sentence has one undetermined state and the other granted.
    return {
        HlaskyPovoleni::mikrofonNepovolen(),
        HlaskyPovoleni::zvukNepovolen(),
        HlaskyPovoleni::slozkaNepristupna(QStringLiteral("Dokumenty")),
        HlaskyPovoleni::oznameniVypnuta(false),
        OvladacUpozorneni::vetaCekaNaPovoleni({P::nezjisteno, P::povoleno, std::nullopt})
            .value_or(QString()),
        OvladacUpozorneni::vetaCekaNaPovoleni({P::povoleno, P::nezjisteno, std::nullopt})
            .value_or(QString()),
    };
}

}  // namespace kvelo
