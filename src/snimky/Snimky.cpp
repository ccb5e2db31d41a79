/*
 * Gathers the surfaces' entries into one registry and paints them into a folder. `vyrobSnimky`
 * runs the generators in turn and joins what they return, with `vykresliVse` painting a list of
 * entries in order. The guide's generator also lays its step renders out on one sheet. The
 * registry and the generator name their surfaces separately, so a new surface has to be entered in
 * each.
 */
#include "Snimky.h"

#include "snimky/UkazkoveAplikace.h"
#include "snimky/nahledy/Snimky.h"

#include "koren/AppStav.h"

namespace kvelo {

namespace {

QList<Snimek> vykresliVse(const QList<Nahled>& vse, const QString& slozka) {
    QList<Snimek> vysledek;
    for (const Nahled& nahled : vse) {
        vysledek += vykresli(nahled, slozka);
    }
    return vysledek;
}

}  // namespace

QList<Nahled> nahledy(AppStav& o) {
    return nahledyPopoveru(o) + nahledyPanelu(o) + nahledyKnihovny() + nahledyDetailu() +
           nahledyNastaveni() + nahledyPruvodce() + nahledyPruvodceKroku() + nahledyOknaPruvodce() +
           nahledyVariantPruvodce() + nahledyAI() + nahledyModelu() + nahledyPovoleni() +
           nahledyHlasitehoPanelu() + nahledyHlaseni();
}

QList<Snimek> vyrobNahledyPruvodce(const QString& slozka) {
    const QList<Snimek> kroky = vykresliVse(nahledyOknaPruvodce(), slozka);
    QList<Snimek> vysledek = kroky + vykresliVse(nahledyVariantPruvodce(), slozka);
    // Light above dark, each scheme's eight steps in two rows of four.
    QList<QImage> svetle;
    QList<QImage> tmave;
    // Each scene is taken as two neighbouring renders, light at the even index and dark after it:
    // 0 and 1 are the first step, 2 and 3 the second. The order from `vykresli` therefore matters
    // here, and a last render without a partner is left out.
    for (qsizetype i = 0; i + 1 < kroky.size(); i += 2) {
        svetle.append(kroky[i].obraz);
        tmave.append(kroky[i + 1].obraz);
    }
    if (const std::optional<QImage> arch = sestavArch({svetle, tmave}, 4, 0.5)) {
        Snimek prehled{slozka + QStringLiteral("/pruvodce-prehled.png"), *arch, arch->size(), {}};
        zapis(prehled);
        vysledek.append(prehled);
    }
    return vysledek;
}

QList<Snimek> vyrobSnimky(const QString& slozka, AppStav& o) {
    // Declared before the generators run and kept to the end of the function, so that the sample
    // applications stay installed for all of them.
    const UkazkoveAplikace aplikace;
    QList<Snimek> vysledek = vyrobNahledyIkony(slozka);
    vysledek += vyrobNahledyListy(slozka, o);
    vysledek += vyrobNahledyKnihovny(slozka, o.stav());
    vysledek += vykresliVse(nahledyDetailu(), slozka);
    vysledek += vyrobNahledyPruvodce(slozka);
    vysledek += vykresliVse(nahledyAI(), slozka);
    vysledek += vykresliVse(nahledyModelu(), slozka);
    vysledek += vykresliVse(nahledyPovoleni() + nahledyHlasitehoPanelu(), slozka);
    vysledek += vykresliVse(nahledyHlaseni(), slozka);
    return vysledek;
}

}  // namespace kvelo
