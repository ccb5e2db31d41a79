/*
 * Renders groups of views into a folder and returns their pictures in the order they were made.
 * The generators here pass lists of Nahled entries to vykresli() one by one and join the results,
 * and vyrobSnimky() runs the generators in turn. A picture that could not be written does not stop
 * the run: it stays in the result with its error text.
 */
#include "Snimky.h"

#include "app/ukazky/UkazkyListy.h"

#include "app/OvladaceOken.h"
#include "app/ukazky/KnihovnaUkazek.h"
#include "core/Log.h"

namespace kvelo {

namespace {

QList<Snimek> vykresliVse(const QList<Nahled>& vse, const QString& slozka) {
    QList<Snimek> vysledek;
    for (const Nahled& nahled : vse) {
        vysledek += vykresli(nahled, slozka);
    }
    return vysledek;
}

// An empty `chyba` marks a written file, so this counts files and not attempts.
qsizetype zapsanych(const QList<Snimek>& snimky) {
    return std::count_if(snimky.cbegin(), snimky.cend(),
                         [](const Snimek& s) { return s.chyba.isEmpty(); });
}

}  // namespace

QList<Snimek> vyrobNahledyListy(const QString& slozka, const OvladaceOken& o) {
    KnihovnaUkazek::obnov();
    // Asked before `ukazky` exists, while `lzeNajet` below is asked during its life. The block
    // ends that life before necinnyStav() is called.
    const bool prazdna = KnihovnaUkazek::prepisy().isEmpty();
    QList<Snimek> vysledek;
    {
        const UkazkyListy ukazky;
        const bool lzeNajet = KnihovnaUkazek::prepisy().size() >= 2;
        for (const Nahled& nahled : nahledyPopoveru(o) + nahledyPanelu(o)) {
            // A state the library cannot show is left out. If it holds one transcript throughout,
            // both "prazdny" and "najeti" are skipped.
            if ((nahled.stav == QStringLiteral("prazdny") && !prazdna) ||
                (nahled.stav == QStringLiteral("najeti") && !lzeNajet)) {
                continue;
            }
            vysledek += vykresli(nahled, slozka);
        }
    }
    necinnyStav(o.stav);
    log(QStringLiteral("NahledyLista: ") + QString::number(zapsanych(vysledek)) +
        QStringLiteral(" náhledů v ") + slozka);
    return vysledek;
}

QList<Snimek> vyrobNahledyPruvodce(const QString& slozka) {
    const QList<Snimek> kroky = vykresliVse(nahledyOknaPruvodce(), slozka);
    QList<Snimek> vysledek = kroky + vykresliVse(nahledyVariantPruvodce(), slozka);
    // Light above dark, each scheme's eight steps in two rows of four.
    QList<QImage> svetle;
    QList<QImage> tmave;
    // Relies on the two pictures of a step lying side by side, light first. Of 16 pictures,
    // numbers 0, 2 up to 14 go to `svetle` and 1, 3 up to 15 to `tmave`; the bound keeps `i + 1`
    // inside the list.
    for (qsizetype i = 0; i + 1 < kroky.size(); i += 2) {
        svetle.append(kroky[i].obraz);
        tmave.append(kroky[i + 1].obraz);
    }
    // Without a sheet the steps' own pictures are still returned.
    if (const std::optional<QImage> arch = sestavArch({svetle, tmave}, 4, 0.5)) {
        Snimek prehled{slozka + QStringLiteral("/pruvodce-prehled.png"), *arch, arch->size(), {}};
        // Written before it is appended, because the list takes a copy.
        zapis(prehled);
        vysledek.append(prehled);
    }
    return vysledek;
}

QList<Snimek> vyrobSnimky(const QString& slozka, const OvladaceOken& o) {
    QList<Snimek> vysledek = vyrobNahledyIkony(slozka);
    vysledek += vyrobNahledyListy(slozka, o);
    vysledek += vyrobNahledyKnihovny(slozka, o.stav);
    vysledek += vyrobNahledyPruvodce(slozka);
    vysledek += vykresliVse(nahledyAI(), slozka);
    vysledek += vykresliVse(nahledyModelu(), slozka);
    vysledek += vykresliVse(nahledyPovoleni() + nahledyHlasitehoPanelu(), slozka);
    vysledek += vykresliVse(nahledyHlaseni(), slozka);
    return vysledek;
}

}  // namespace kvelo
