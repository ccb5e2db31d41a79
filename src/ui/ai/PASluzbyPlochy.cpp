/*
 * Passes three desktop requests on: the clipboard and showing a file go to the given Plocha, the
 * announcement to Ohlas.
 */
#include "ui/ai/PASluzbyPlochy.h"

#include "ui/Ohlas.h"

namespace kvelo {

void PASluzbyPlochy::doSchranky(const QString& text) {
    plocha_.doSchranky(text);
}

void PASluzbyPlochy::ukazVeSpravci(const QString& cesta) {
    plocha_.zobrazSoubory({cesta});
}

void PASluzbyPlochy::ohlas(const QString& text) {
    Ohlas::ohlas(text);
}

}  // namespace kvelo
