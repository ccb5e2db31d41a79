/*
 * Decides from the last component of a path whether it names a Kvelo AppImage.
 */
#include "core/AppImageKvela.h"

namespace kvelo {

bool jeAppImageKvela(const QString& cesta) {
    QString nazev = cesta;
    while (nazev.endsWith(u'/')) {
        nazev.chop(1);
    }
    nazev = nazev.section(u'/', -1);
    const QLatin1String pripona(".appimage");
    const QLatin1String jmeno("kvelo");
    if (!nazev.endsWith(pripona, Qt::CaseInsensitive)) {
        return false;
    }
    const QString kmen = nazev.chopped(pripona.size());
    // at() runs only when the stem is longer than "kvelo", so the index exists; a digit or hyphen
    // there is accepted.
    return kmen.startsWith(jmeno, Qt::CaseInsensitive) &&
           (kmen.size() == jmeno.size() || !kmen.at(jmeno.size()).isLetter());
}

}  // namespace kvelo
