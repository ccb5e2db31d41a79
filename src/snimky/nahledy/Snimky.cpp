/*
 * Renders the popover and panel previews into one folder, gathers the results in one list and logs
 * how many carry no error.
 */
#include "Snimky.h"

#include "snimky/ukazky/UkazkyListy.h"

#include "core/Log.h"
#include "koren/AppStav.h"
#include "snimky/ukazky/KnihovnaUkazek.h"

namespace kvelo {

namespace {

qsizetype zapsanych(const QList<Snimek>& snimky) {
    return std::count_if(snimky.cbegin(), snimky.cend(),
                         [](const Snimek& s) { return s.chyba.isEmpty(); });
}

}  // namespace

QList<Snimek> vyrobNahledyListy(const QString& slozka, AppStav& o) {
    KnihovnaUkazek::obnov();
    // Taken before the samples are made, so they can't make an empty library look filled.
    const bool prazdna = KnihovnaUkazek::prepisy().isEmpty();
    QList<Snimek> vysledek;
    {
        // The block ends the samples' life before the state goes idle.
        const UkazkyListy ukazky;
        // Counted after the samples are made, unlike prazdna.
        const bool lzeNajet = KnihovnaUkazek::prepisy().size() >= 2;
        for (const Nahled& nahled : nahledyPopoveru(o) + nahledyPanelu(o)) {
            if ((nahled.stav == QStringLiteral("prazdny") && !prazdna) ||
                (nahled.stav == QStringLiteral("najeti") && !lzeNajet)) {
                continue;
            }
            vysledek += vykresli(nahled, slozka);
        }
    }
    necinnyStav(o.stav());
    log(QStringLiteral("NahledyLista: ") + QString::number(zapsanych(vysledek)) +
        QStringLiteral(" náhledů v ") + slozka);
    return vysledek;
}

}  // namespace kvelo
