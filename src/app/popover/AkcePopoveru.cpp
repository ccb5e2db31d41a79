#include "app/popover/AkcePopoveru.h"

#include "app/AppStav.h"
#include "core/Identita.h"
#include "core/Nastaveni.h"
#include "core/NastaveniSystemu.h"
#include "platform/plocha/ZobrazeniSouboru.h"
#include "processing/Zpracovani.h"
#include "updates/Aktualizace.h"
#include "wizard/PruvodceInstalace.h"
#include "wizard/PruvodceModel.h"

namespace kvelo {

AkcePopoveru AkcePopoveru::vychozi() {
    AkcePopoveru a;
    a.otevriPovoleni = [] { AppStav::otevriNastaveni(NastaveniSystemu::mikrofon); };
    a.zaradZnovu = [](const QString& id) { Zpracovani::shared().zarad(id); };
    a.aktivniZpracovani = [] { return Zpracovani::shared().aktivni(); };
    a.vsechnySeance = [] { return Seance::vsechny(); };
    a.zobrazitSoubor = [](const QString& cesta) { ZobrazeniSouboru::zobraz({cesta}); };
    a.dokoncitNastaveni = [] {
        const DomenaNastaveni& d = Nastaveni::domena();
        const bool dokoncen = d.logicka(PruvodceKlice::dokoncen) == true &&
                              d.celeCislo(PruvodceKlice::verze).value_or(1) >= PruvodceModel::verze;
        const bool uzSeNeotevre = d.celeCislo(PruvodceKlice::automatickyOtevren).value_or(0) >=
                                  PruvodceOkno::maxAutomatickych;
        return !dokoncen && uzSeNeotevre && d.logicka(PruvodceInstalace::klic()) != true;
    };
    a.aktualizace = [] { return Identita::ostryProvoz() && Aktualizace::kDispozici(); };
    return a;
}

}  // namespace kvelo
