/*
 * Runs one takeover pass over the phone's transcripts, prints its counts and then the text of the
 * notification it would give rise to.
 */
#include "main/RezimPrevzeti.h"

#include "core/VychoziSlozka.h"
#include "iphone/PrevzetiIPhone.h"
#include "main/Vypis.h"
#include "store/Sklad.h"

namespace kvelo {

int rezimPrevzetiIPhone() {
    Cesty::priprav(true);
    const std::optional<QString> zdroj = PrevzetiIPhone::zdroj();
    // A folder that is not there counts as nothing to do, so the status stays 0.
    if (!zdroj) {
        vypis(QStringLiteral("Složka přepisů z iPhonu není dostupná, nic se nepřebírá."));
        return 0;
    }
    const PrevzetiIPhone::Vysledek v = PrevzetiIPhone::projdi(*zdroj);
    vypis(QStringLiteral("nové: ") + QString::number(v.nove.size()) +
          QStringLiteral(", změněné: ") + QString::number(v.aktualizovane.size()) +
          QStringLiteral(", čeká na stažení: ") + QString::number(v.stav.ceka) +
          QStringLiteral(", konfliktní kopie: ") + QString::number(v.stav.konflikty) +
          QStringLiteral(", nečitelné: ") + QString::number(v.stav.necitelne) +
          QStringLiteral(", chyby zápisu: ") + QString::number(v.chyby));
    // The pass's own new items are asked first, the store only for the rest; an id neither knows
    // has no name.
    const auto nazev = [&v](const QString& id) -> std::optional<QString> {
        if (auto novy = v.nazevNoveho(id)) {
            return novy;
        }
        if (const auto prepis = Sklad::najdi(id)) {
            return prepis->nazev;
        }
        return std::nullopt;
    };
    if (const auto o = PrevzetiIPhone::oznameni(v, nazev)) {
        vypis(QStringLiteral("oznámení: ") + o->titulek + QStringLiteral(". ") + o->text);
    }
    // Only failed writes count: three unreadable files and no write error still give 0.
    return v.chyby > 0 ? 1 : 0;
}

}  // namespace kvelo
