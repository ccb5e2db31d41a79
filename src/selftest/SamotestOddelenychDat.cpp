/*
 * Checks when a run may go ahead, given its bundle ID and the three environment variables that
 * move its data elsewhere, and which paths count as inside the library. A table row lists calls of
 * the guard that must share one answer, and Beh::povolen turns the guard's reason for refusal into
 * yes or no. The environments are objects filled by hand, so the variables of the running process
 * don't enter into them.
 */
#include "core/Samotest.h"
#include "core/TestovaciBeh.h"
#include "selftest/SamotestyJadra.h"
#include "store/SkladNazvy.h"

#include <QProcessEnvironment>

#include <algorithm>

namespace kvelo {

namespace {

const QString podpora = QStringLiteral("/private/tmp/x/p");
const QString knihovna = QStringLiteral("/private/tmp/x/k");
const QString ostra = QStringLiteral("com.kvelo.mac");
const QString stara = QStringLiteral("cz.dilna.kvelo");
const QString testovaci = QStringLiteral("com.kvelo.mac.test");

// nullopt leaves KVELO_NASTAVENI out altogether, which isn't the same as an empty value. Without
// slozky only KVELO_PODPORA is missing; KVELO_KNIHOVNA is set in either case.
QProcessEnvironment prostredi(const std::optional<QString>& nastaveni, bool slozky = true) {
    QProcessEnvironment p;
    if (slozky) {
        p.insert(QStringLiteral("KVELO_PODPORA"), podpora);
    }
    p.insert(QStringLiteral("KVELO_KNIHOVNA"), knihovna);
    if (nastaveni) {
        p.insert(QStringLiteral("KVELO_NASTAVENI"), *nastaveni);
    }
    return p;
}

// One call of the guard; true when it lets the run go ahead.
struct Beh {
    // The table fills these fields by position and leaves the later ones at their defaults, so
    // their order matters.
    std::optional<QString> bundleID;
    QProcessEnvironment prostredi;
    QString slozkaPodpory = podpora;
    // Demands separate data even from the production ID, which may otherwise run without the
    // variables.
    bool jenOddelene = false;

    bool povolen() const {
        // The guard returns a reason only when it refuses, so no reason means permission.
        return !duvodOdmitnutiTestovacihoBehu(bundleID, prostredi, slozkaPodpory, knihovna,
                                              domovVzorku, ostra, jenOddelene);
    }
};

}  // namespace

QStringList samotestOddelenychDat() {
    // A default-constructed QProcessEnvironment is empty; it doesn't take over the system's
    // variables.
    const QProcessEnvironment prazdne;
    const QProcessEnvironment plne = prostredi(QStringLiteral("kvelo.test.samotest"));
    const QProcessEnvironment bezNastaveni = prostredi(std::nullopt);
    const QProcessEnvironment jenKnihovna = prostredi(std::nullopt, false);
    // The real support folder of the sample home: it must be refused even when all three variables
    // are set.
    const QString skutecnaPodpora = domovVzorku + QStringLiteral("/.local/share/kvelo");

    // Each case's calls in order, with whether the guard must let them go
    // ahead; a case stops at its first wrong answer.
    const struct {
        QList<Beh> behy;
        bool povolen;
        QString zprava;
    } pripady[] = {
        {{{ostra, prazdne}}, true, QStringLiteral("ostrá aplikace smí běžet bez proměnných")},
        {{{stara, prazdne}}, false, QStringLiteral("staré ID už není ostrá aplikace")},
        {{{testovaci, prazdne}, {std::nullopt, prazdne}},
         false,
         QStringLiteral("testovací sestavení bez proměnných nesmí běžet")},
        {{{testovaci, jenKnihovna}},
         false,
         QStringLiteral("jen KVELO_KNIHOVNA nestačí (podpora by byla skutečná)")},
        {{{testovaci, bezNastaveni}},
         false,
         QStringLiteral("bez KVELO_NASTAVENI testovací sestavení nesmí běžet (zapisovalo by do "
                        "skutečného nastavení)")},
        {{{testovaci, plne}},
         true,
         QStringLiteral("testovací sestavení se všemi třemi proměnnými smí běžet")},
        {{{testovaci, plne, skutecnaPodpora}},
         false,
         QStringLiteral("skutečná složka podpory se odmítá i s nastavenými proměnnými")},
        {{{testovaci, prostredi(ostra)}, {testovaci, prostredi(stara)}},
         false,
         QStringLiteral("skutečná doména nastavení se odmítá")},
        {{{ostra, prazdne, podpora, true}, {ostra, bezNastaveni, podpora, true}},
         false,
         QStringLiteral("zapisující režim ostré aplikace bez tří proměnných se musí odmítnout")},
        {{{ostra, plne, podpora, true}},
         true,
         QStringLiteral("zapisující režim ostré aplikace nad oddělenými daty smí běžet")},
    };
    Kontroly k;
    for (const auto& p : pripady) {
        // all_of is true for an empty list, so a row without calls would pass unnoticed; each
        // needs at least one.
        k.over(std::all_of(p.behy.begin(), p.behy.end(),
                           [&](const Beh& b) { return b.povolen() == p.povolen; }),
               p.zprava);
    }

    const QString koren = QStringLiteral("/a/knihovna");
    // "/a/knihovna2" begins with the same characters as the root but is a sibling folder, so
    // comparing bare prefixes would wrongly accept it.
    k.over(Sklad::jeVKnihovne(QStringLiteral("/a/knihovna/P/x.md"), koren) &&
               !Sklad::jeVKnihovne(QStringLiteral("/a/knihovna2/P/x.md"), koren) &&
               !Sklad::jeVKnihovne(QStringLiteral("/jinde/x.md"), koren),
           QStringLiteral("soubor mimo kořen knihovny sklad nesmí mazat"));
    return k.selhani();
}

}  // namespace kvelo
