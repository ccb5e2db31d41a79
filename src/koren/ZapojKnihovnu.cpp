#include "koren/Zapoj.h"
#include "store/OdlozeneSoubory.h"

namespace kvelo {

void zapojKnihovnu() {
    // Loading a transcript asks the store about files that are not
    // downloaded yet and remembers the headers it read.
    Sklad::nainstalujNacitani();
}

}  // namespace kvelo
