#include "iphone/PrevzetiIPhone.h"

#include "core/Format.h"
#include "core/Unicode.h"

// What the user is told when transcripts arrived from the phone. Only new
// ones count: a copy that followed a change on the phone says nothing.
namespace kvelo::PrevzetiIPhone {

std::optional<Oznameni> oznameni(
    const Vysledek& vysledek, const std::function<std::optional<QString>(const QString&)>& nazev) {
    const qsizetype pocet = vysledek.nove.size();
    if (pocet == 0) {
        return std::nullopt;
    }
    if (pocet == 1) {
        const std::optional<QString> titulek = nazev(vysledek.nove.first());
        // The title is the phone file's own: it stays one line of text,
        // whatever control characters it holds.
        const QString kdo = titulek ? QStringLiteral("„") + Unicode::bezRidicichZnaku(*titulek) +
                                          QStringLiteral("“")
                                    : QStringLiteral("Nový přepis");
        return Oznameni{QStringLiteral("Přepis z\u00A0iPhonu"),
                        kdo + QStringLiteral(" je v\u00A0knihovně v\u00A0projektu iPhone.")};
    }
    static const QString prislo = QStringLiteral("přišlo ");
    static const QString prislyCtyri = QStringLiteral("přišly ");
    static const QString prepis = QStringLiteral(" přepis");
    static const QString prepisyCtyri = QStringLiteral(" přepisy");
    static const QString prepisu = QStringLiteral(" přepisů");
    const QString kolik = Format::tvarCesky(pocet, prislo, prislyCtyri, prislo) +
                          QString::number(pocet) +
                          Format::tvarCesky(pocet, prepis, prepisyCtyri, prepisu);
    return Oznameni{QStringLiteral("Přepisy z\u00A0iPhonu"),
                    QStringLiteral("Z\u00A0iPhonu ") + kolik +
                        QStringLiteral(". Najdeš je v\u00A0knihovně v\u00A0projektu iPhone.")};
}

}  // namespace kvelo::PrevzetiIPhone
