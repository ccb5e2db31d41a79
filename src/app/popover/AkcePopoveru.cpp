/*
 * Fills in the popover actions that need no recorder or processing list, as functions that look up
 * the desktop, disk or settings when called. The remaining members stay empty for the maker of the
 * popover to set, so a caller has to test an action before calling it.
 */
#include "app/popover/AkcePopoveru.h"

#include "app/OvladacAktualizaci.h"
#include "app/OvladacUpozorneni.h"
#include "app/popover/PopoverModel.h"
#include "app/pruvodce/PruvodceOkno.h"
#include "core/Nastaveni.h"
#include "core/NastaveniSystemu.h"
#include "platform/plocha/Plocha.h"
#include "wizard/PruvodceInstalace.h"
#include "wizard/UlozistePruvodceKV.h"

namespace kvelo {

AkcePopoveru AkcePopoveru::vychozi() {
    AkcePopoveru a;
    a.otevriPovoleni = [] { OvladacUpozorneni::otevriNastaveni(NastaveniSystemu::mikrofon); };
    a.vsechnySeance = [] { return Seance::vsechny(); };
    a.zobrazitSoubor = [](const QString& cesta) { Plocha::aktualni().zobrazSoubory({cesta}); };
    a.kopirujPrepis = [](const Prepis& prepis) {
        Plocha::aktualni().doSchranky(PopoverModel::textKeZkopirovani(prepis));
    };
    // An existing installation, which never gets the wizard by itself, is
    // not reminded of it either.
    a.dokoncitNastaveni = [] {
        // Both conditions must hold; the setting blocks the offer only when it reads true.
        return PruvodceOkno::nabidnoutDokonceni(*UlozistePruvodceKV::kvelo()) &&
               Nastaveni::ulozene().cti(PolozkyNastaveni::pruvodceStavajiciInstalace) != true;
    };
    a.aktualizace = &OvladacAktualizaci::sestaveniBereAktualizace;
    return a;
}

}  // namespace kvelo
