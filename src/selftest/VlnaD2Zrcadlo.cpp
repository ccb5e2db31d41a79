/*
 * Runs three groups of checks on the phone folder as the copying passes left it. The order
 * matters, because podpis() and zaznamenani() each add a file to that folder and the count
 * expected by zaznamenani() includes the file from podpis(). duplicity() works partly on made-up
 * paths under /k and partly on two real files that it writes itself.
 */
#include "selftest/SamotestVlnyD2.h"
#include "selftest/VlnaD2Telefon.h"
#include "selftest/VlnySoubory.h"
#include "store/ZrcadloIPhone.h"

#include <QFileInfo>

// What follows the copying passes over the same phone folder: the signature
// the watcher compares, the mirrored mode of a library that is the
// container itself, and the filter that shows a transcript of the mirror
// folder once.
namespace kvelo::VlnaD2 {

namespace {

using VlnySoubory::vypis;

// Keeps the order of the list, so a comparison with the result also checks that the filter does
// not reorder transcripts.
QStringList cesty(const QList<Prepis>& prepisy) {
    QStringList vysledek;
    for (const Prepis& p : prepisy) {
        vysledek.append(p.url);
    }
    return vysledek;
}

// Two transcripts with one id, both outside the mirror folder. The filter has to keep both, in a
// mixed list as well as alone.
QList<Prepis> mimoZrcadlo() {
    return {
        prepis(QStringLiteral("20261101-120000"), QStringLiteral("WEB"),
               QStringLiteral("/k/WEB/c.md")),
        prepis(QStringLiteral("20261101-120000"), QStringLiteral("WEB"),
               QStringLiteral("/k/WEB/c kopie.md")),
    };
}

void podpis(Kontroly& k, const Telefon& t) {
    const QString prvni = PrevzetiIPhone::podpis(t.zdroj);
    // Equality alone would also hold for a signature that is empty each time, hence the second
    // condition.
    k.over(prvni == PrevzetiIPhone::podpis(t.zdroj) && !PrevzetiIPhone::podpis(t.zdroj).isEmpty(),
           "podpis složky je stálý");
    t.iphone(QStringLiteral("20261120-110000"), QStringLiteral("Další"),
             QStringLiteral("Dobrý den."));
    k.over(PrevzetiIPhone::podpis(t.zdroj) != prvni, "podpis složky se změní s novým souborem");
}

void zaznamenani(Kontroly& k, const Telefon& t) {
    // A record file of its own, apart from the one the copying passes use, so their records do not
    // influence what the first pass here finds.
    const QString zaznamy = t.slozka + QStringLiteral("/iphone-v-knihovne.json");
    const PrevzetiIPhone::Vysledek prvni = PrevzetiIPhone::zaznamenej(t.zdroj, zaznamy);
    // The call above names no library, yet the records are looked up under the container, so the
    // default has to lead to the same key.
    const auto zapsane = PrevzetiIPhone::nactiZaznamy(zaznamy, t.kontejner);
    k.over(!prvni.zmenilo() && zapsane && zapsane->size() == 2, [&] {
        return QStringLiteral("zrcadlo v knihovně: první průchod nic nehlásí: ") + vypis(prvni);
    });
    t.iphone(QStringLiteral("20261120-120000"), QStringLiteral("Nový z telefonu"),
             QStringLiteral("Dobrý den."));
    const PrevzetiIPhone::Vysledek novy = PrevzetiIPhone::zaznamenej(t.zdroj, zaznamy);
    k.over(
        novy.nove == QStringList{QStringLiteral("20261120-120000")} && novy.aktualizovane.isEmpty(),
        [&] {
            return QStringLiteral("zrcadlo v knihovně: nový přepis se ohlásí: ") + vypis(novy);
        });
    // The previous pass must have recorded the new id, otherwise it would be announced again here.
    k.over(!PrevzetiIPhone::zaznamenej(t.zdroj, zaznamy).zmenilo(), "a jen jednou");
}

void duplicity(Kontroly& k, const Telefon& t) {
    const QString z = QStringLiteral("/k/iPhone");
    // Five transcripts go in and four come out. Id 20261101-100000 is in the mirror and in KLIENT,
    // so the mirror's a.md drops out; b.md exists only in the mirror and stays; the pair in WEB
    // shares an id but lies outside the mirror, so both remain.
    const QList<Prepis> prepisy =
        QList<Prepis>{
            prepis(QStringLiteral("20261101-100000"), QStringLiteral("iPhone"),
                   QStringLiteral("/k/iPhone/a.md")),
            prepis(QStringLiteral("20261101-100000"), QStringLiteral("KLIENT"),
                   QStringLiteral("/k/KLIENT/a.md")),
            prepis(QStringLiteral("20261101-110000"), QStringLiteral("iPhone"),
                   QStringLiteral("/k/iPhone/b.md")),
        } +
        mimoZrcadlo();
    k.over(cesty(PrevzetiIPhone::bezDuplicit(prepisy, z)) ==
               QStringList{QStringLiteral("/k/KLIENT/a.md"), QStringLiteral("/k/iPhone/b.md"),
                           QStringLiteral("/k/WEB/c.md"), QStringLiteral("/k/WEB/c kopie.md")},
           "přepis přesunutý ze zrcadla se ukáže jednou, duplicity jinde zůstávají k nahlášení");

    // Here both files with the same id lie in the mirror, so the later modification time decides.
    // They are written to disk with times 900 seconds apart, and the older comes first in the
    // list, so keeping simply the first one would fail the check.
    QList<Prepis> dva;
    for (const auto& [nazev, zmena] : {std::pair{QStringLiteral("Starší"), 1795000000},
                                       {QStringLiteral("Novější"), 1795000900}}) {
        const QString cesta =
            t.iphone(QStringLiteral("20261121-100000"), nazev, QStringLiteral("Dobrý den."),
                     nazev + QStringLiteral(".md"), zmena);
        if (auto p = VlnySoubory::prepis(cesta)) {
            dva.append(std::move(*p));
        }
    }
    QStringList nazvy;
    for (const Prepis& p : PrevzetiIPhone::bezDuplicit(dva, t.zdroj)) {
        nazvy.append(p.nazev);
    }
    k.over(nazvy == QStringList{QStringLiteral("Novější")},
           "ze dvou souborů v zrcadle platí novější");
    k.over(PrevzetiIPhone::bezDuplicit(mimoZrcadlo(), z).size() == 2,
           "knihovna bez zrcadla se nemění");
}

}  // namespace

void zrcadlo(Kontroly& k, Telefon& t) {
    podpis(k, t);
    zaznamenani(k, t);
    duplicity(k, t);
}

}  // namespace kvelo::VlnaD2
