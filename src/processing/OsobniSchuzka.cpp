/*
 * Renames the speaker of a recording in which only the microphone spoke: uprav asks jeOsobni and,
 * if it agrees, changes a copy.
 */
#include "processing/OsobniSchuzka.h"

#include <algorithm>

namespace kvelo::OsobniSchuzka {

bool jeOsobni(const QString& zdroj, bool navazana, const QList<Odstavec>& odstavce) {
    // The emptiness test is needed because all_of is true for an empty list.
    return zdroj == QLatin1String("mac") && !navazana && !odstavce.isEmpty() &&
           std::all_of(odstavce.begin(), odstavce.end(),
                       [](const Odstavec& o) { return o.mluvci == QStringLiteral("Já"); });
}

QList<Odstavec> uprav(const QList<Odstavec>& odstavce, const QString& zdroj, bool navazana) {
    if (!jeOsobni(zdroj, navazana, odstavce)) {
        return odstavce;
    }
    QList<Odstavec> upravene = odstavce;
    for (Odstavec& o : upravene) {
        o.mluvci = mluvci;
    }
    return upravene;
}

}  // namespace kvelo::OsobniSchuzka
