/*
 * Runs the sections of the processing suite one after another, all adding to one collector, and
 * returns the failures. Only the two sections that are given the folder run after it is made.
 */
#include "selftest/SamotestZpracovani.h"
#include "selftest/SamotestyJadra.h"

#include <QScopeGuard>
#include <QUuid>

namespace kvelo {

QStringList samotestZpracovani() {
    Kontroly k;
    SamotestZpracovani::rozpoznavac(k);
    SamotestZpracovani::ozvenaAHlasitost(k);
    SamotestZpracovani::halucinace(k);
    SamotestZpracovani::odstavce(k);
    SamotestZpracovani::pojmenovani(k);
    SamotestZpracovani::prompt(k);
    // Kept for `slozeniAHlas`, so `mixAOsa` has to run first.
    const QStringList mixBezZisku = SamotestZpracovani::mixAOsa(k);

    // The random part of the name keeps runs at the same time out of each other's folder.
    const QDir slozka(
        QDir::temp().filePath(QStringLiteral("kvelo-osa-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
    slozka.mkpath(QStringLiteral("."));
    // The folder goes on every way out, also when a step throws.
    const auto uklid = qScopeGuard([slozka] { QDir(slozka).removeRecursively(); });
    SamotestZpracovani::slozeniAHlas(k, slozka, mixBezZisku);
    SamotestZpracovani::ozvenaSUrovnemi(k);
    SamotestZpracovani::hlasAZkraceni(k, slozka);
    return k.selhani();
}

}  // namespace kvelo
