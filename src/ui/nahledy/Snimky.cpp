#include "Snimky.h"

#include "UkazkyListy.h"

#include "core/Log.h"
#include "store/Knihovna.h"

namespace kvelo {

namespace {

QList<Snimek> vykresliVse(const QList<Nahled>& vse, const QString& slozka) {
    QList<Snimek> vysledek;
    for (const Nahled& nahled : vse) {
        vysledek += vykresli(nahled, slozka);
    }
    return vysledek;
}

qsizetype zapsanych(const QList<Snimek>& snimky) {
    return std::count_if(snimky.cbegin(), snimky.cend(),
                         [](const Snimek& s) { return s.chyba.isEmpty(); });
}

}  // namespace

QList<Snimek> vyrobNahledyListy(const QString& slozka, AppStav& stav) {
    Knihovna::shared().obnov();
    const bool prazdna = Knihovna::shared().prepisy().isEmpty();
    QList<Snimek> vysledek;
    {
        const UkazkyListy ukazky;
        const bool lzeNajet = Knihovna::shared().prepisy().size() >= 2;
        for (const Nahled& nahled : nahledyPopoveru(stav) + nahledyPanelu(stav)) {
            if ((nahled.stav == QStringLiteral("prazdny") && !prazdna) ||
                (nahled.stav == QStringLiteral("najeti") && !lzeNajet)) {
                continue;
            }
            vysledek += vykresli(nahled, slozka);
        }
    }
    necinnyStav(stav);
    log(QStringLiteral("NahledyLista: ") + QString::number(zapsanych(vysledek)) +
        QStringLiteral(" náhledů v ") + slozka);
    return vysledek;
}

QList<Snimek> vyrobSnimky(const QString& slozka, AppStav& stav) {
    QList<Snimek> vysledek = vyrobNahledyIkony(slozka);
    vysledek += vyrobNahledyListy(slozka, stav);
    // The library window, a transcript's detail and the settings tabs.
    vysledek += vykresliVse(nahledyKnihovny() + nahledyDetailu() + nahledyNastaveni(), slozka);
    vysledek += vykresliVse(nahledyPruvodce() + nahledyPruvodceKroku(), slozka);
    vysledek += vykresliVse(nahledyAI(), slozka);
    vysledek += vykresliVse(nahledyModelu(), slozka);
    vysledek += vykresliVse(nahledyPovoleni() + nahledyHlasitehoPanelu(), slozka);
    vysledek += vykresliVse(nahledyHlaseni(), slozka);
    return vysledek;
}

}  // namespace kvelo
