#include "permissions/VyzvaPovoleni.h"

#include "core/MigraceNastaveni.h"
#include "core/Nastaveni.h"
#include "permissions/HlaskyPovoleni.h"

namespace kvelo::KontrolaPovoleni {

std::optional<Vyzva> vyhodnot(const Stav& stav, bool stavajici, bool pruvodceDokoncen,
                              bool poMigraci, bool pruvodceZavren) {
    const QList<PruvodceOpravneni> chybi = stav.chybi();
    // A sound server that does not run is no question of permissions, so
    // it is told also while the guide asks for them; a notification only
    // once the guide is behind the user.
    if (stav.serverNebezi) {
        Vyzva v;
        v.chybi = chybi;
        v.titulek = HlaskyPovoleni::serverNebeziKratce();
        v.text = HlaskyPovoleni::serverNebezi();
        v.kratce = v.text;
        v.jenLista = !(stavajici || pruvodceDokoncen || poMigraci);
        v.serverNebezi = true;
        return v;
    }
    if (chybi.isEmpty() || !(stavajici || pruvodceDokoncen || poMigraci || pruvodceZavren)) {
        return std::nullopt;
    }
    QString fraze;
    QString nasledek;
    if (chybi.size() == 2) {
        fraze = QStringLiteral("k\u00A0mikrofonu a\u00A0ke zvuku počítače");
        nasledek = QStringLiteral("Bez nich by nahrávka byla prázdná.");
    } else if (chybi.front() == PruvodceOpravneni::mikrofon) {
        fraze = QStringLiteral("k\u00A0mikrofonu");
        nasledek = QStringLiteral("Bez něj by v\u00A0nahrávce chyběl tvůj hlas.");
    } else {
        fraze = QStringLiteral("ke zvuku počítače");
        nasledek = QStringLiteral("Bez něj by v\u00A0nahrávce chyběli ostatní účastníci.");
    }
    Vyzva v;
    v.chybi = chybi;
    if (poMigraci) {
        // No system asks again after an update here: Kvelo checks anew
        // that the sound server opens what it needs, and says so.
        v.titulek = QStringLiteral("Kvelo potřebuje znovu povolení");
        v.text = QStringLiteral("Po aktualizaci Kvelo znovu ověřuje přístup ") + fraze +
                 QStringLiteral(". ") + nasledek;
    } else {
        v.titulek = QStringLiteral("Kvelo nemá povolení k\u00A0nahrávání");
        v.text = QStringLiteral("Chybí přístup ") + fraze + QStringLiteral(". ") + nasledek;
    }
    v.kratce = QStringLiteral("Kvelo nemá povolení ") + fraze +
               QStringLiteral(". Dokud ho nedostane, schůzky se nenahrají celé.");
    v.jenLista = !(stavajici || pruvodceDokoncen || poMigraci);
    return v;
}

bool poMigraci() {
    return MigraceNastaveni::probehla() &&
           Nastaveni::ulozene().cti(PolozkyNastaveni::povoleniPoMigraciPotvrzena) != true;
}

}  // namespace kvelo::KontrolaPovoleni
