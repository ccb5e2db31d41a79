/*
 * Binds the popover's default actions to the application's services. Zpracovani::shared() is
 * looked up when an action runs, not when vychozi() builds the set.
 */
#include "ui/popover/AkcePopoveru.h"

#include "core/NastaveniSystemu.h"
#include "processing/Zpracovani.h"

namespace kvelo {

AkcePopoveru AkcePopoveru::vychozi() {
    AkcePopoveru a;
    a.otevriPovoleni = [] { NastaveniSystemu::otevri(NastaveniSystemu::mikrofon); };
    a.zaradZnovu = [](const QString& id) { Zpracovani::shared().zarad(id); };
    a.aktivniZpracovani = [] { return Zpracovani::shared().aktivni(); };
    a.vsechnySeance = [] { return Seance::vsechny(); };
    return a;
}

}  // namespace kvelo
