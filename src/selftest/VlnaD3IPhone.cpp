/*
 * Takes one simulated phone folder through recording in place and then through copying into two
 * separate libraries. The steps build on each other: vKontejneru() leaves four transcripts and
 * their records behind, and doMistni() expects exactly those four. Both modes write to one record
 * file, in which each library has its own entry, and several checks also watch how many files the
 * last pass had to read.
 */
#include "iphone/PrevzetiIPhone.h"
#include "selftest/SamotestVlnyD3.h"
#include "selftest/VlnySoubory.h"
#include "store/VerzePrepisu.h"

#include <QDir>

// The phone takeover in both of its modes over a simulated container: what
// a pass announces and how many files it reads when the phone's folder lies
// inside the library, the records of several libraries side by side, and a
// copy that follows a change on the phone.
namespace kvelo::VlnaD3 {

namespace {

using PrevzetiIPhone::Vysledek;
using VlnySoubory::vypis;

// Shared by both groups: vKontejneru() writes this transcript first and doMistni() later changes
// its text under the same id.
const QString idZmeneneho = QStringLiteral("20261118-160000");
const QString idNoveho = QStringLiteral("20261119-090000");

struct Slozky {
    explicit Slozky(const QString& slozka)
        : kontejner(slozka + QStringLiteral("/kontejner/Documents")),
          zdroj(kontejner + QStringLiteral("/iPhone")),
          mistni(slozka + QStringLiteral("/mistni")),
          druha(slozka + QStringLiteral("/druha")),
          zaznamy(slozka + QStringLiteral("/iphone-prevzate.json")) {}

    QString kontejner;
    QString zdroj;
    QString mistni;
    QString druha;
    QString zaznamy;

    // The file name comes from the title alone, so a second call with the same title overwrites
    // the file. That is how a change made on the phone is simulated.
    void zapis(const QString& id, const QString& nazev, const QString& zdrojPrepisu,
               const QString& text) const {
        VlnySoubory::zapis(zdroj + u'/' + nazev + QStringLiteral(".md"),
                           VlnySoubory::zTelefonu(id, nazev, zdrojPrepisu, text));
    }

    // In this mode the container itself is the library, so its path is the key under which the
    // records are kept.
    Vysledek zaznamenej() const { return PrevzetiIPhone::zaznamenej(zdroj, zaznamy, kontejner); }

    Vysledek zkopiruj(const QString& knihovna, const QList<Prepis>& existujici) const {
        return PrevzetiIPhone::zkopiruj(zdroj, knihovna, zaznamy, existujici);
    }
};

// Returns -1 when the library has no readable records, which keeps that case apart from a record
// list that is empty.
qsizetype pocetZaznamu(const Slozky& s, const QString& knihovna) {
    const auto zaznamy = PrevzetiIPhone::nactiZaznamy(s.zaznamy, knihovna);
    return zaznamy ? zaznamy->size() : -1;
}

void vKontejneru(Kontroly& k, const Slozky& s) {
    const QString dobryDen = QStringLiteral("Dobrý den.");
    const QString iphone = QStringLiteral("iphone");
    s.zapis(QStringLiteral("20261118-143012"), QStringLiteral("Schůzka s dodavatelem"), iphone,
            dobryDen);
    s.zapis(idZmeneneho, QStringLiteral("Poznámka v autě"), iphone, dobryDen);
    const Vysledek prvni = s.zaznamenej();
    // Has to be taken before the next pass, because the counter describes the latest pass: it is 2
    // here and 0 after the repeated pass below.
    const int prectenoPrvne = PrevzetiIPhone::prectenoPosledne();
    k.over(!prvni.zmenilo() && pocetZaznamu(s, s.kontejner) == 2,
           "kontejner: první průchod nic nehlásí");
    k.over(prectenoPrvne == 2,
           [&] { return QStringLiteral("první průchod čte oba soubory: %1").arg(prectenoPrvne); });

    const Vysledek beZmeny = s.zaznamenej();
    const int prectenoZnovu = PrevzetiIPhone::prectenoPosledne();
    k.over(!beZmeny.zmenilo() && prectenoZnovu == 0, [&] {
        return QStringLiteral("průchod beze změn nečte žádný soubor znovu: %1").arg(prectenoZnovu);
    });

    // The transcript lies in the phone's folder but its source is "mac". It has to be read once to
    // find that out, hence a count of 1 with nothing announced; the two older files are not read
    // again.
    s.zapis(QStringLiteral("20261119-080000"), QStringLiteral("Porada z Macu"),
            QStringLiteral("mac"), dobryDen);
    const Vysledek zMacu = s.zaznamenej();
    k.over(zMacu.nove.isEmpty() && PrevzetiIPhone::prectenoPosledne() == 1, [&] {
        return QStringLiteral(
                   "přepis z Macu ve složce iPhone se neohlašuje jako přepis z iPhonu: ") +
               vypis(zMacu);
    });

    s.zapis(idNoveho, QStringLiteral("Nový z telefonu"), iphone, dobryDen);
    const Vysledek novy = s.zaznamenej();
    k.over(novy.nove == QStringList{idNoveho} &&
               novy.nazevNoveho(idNoveho) == QStringLiteral("Nový z telefonu"),
           [&] {
               return QStringLiteral("nový přepis z telefonu se ohlásí i s názvem: ") + vypis(novy);
           });
}

void doMistni(Kontroly& k, const Slozky& s) {
    // Records for the container already exist in the same file, so this shows that they are not
    // taken for those of another library.
    k.over(!PrevzetiIPhone::nactiZaznamy(s.zaznamy, s.mistni).has_value(),
           "nová knihovna nemá žádné záznamy");
    QDir().mkpath(s.mistni);
    const Vysledek kopie = s.zkopiruj(s.mistni, VlnySoubory::prepisy(s.mistni));
    const int precteno = PrevzetiIPhone::prectenoPosledne();
    // Four, because the copy takes everything in the phone's folder, including the transcript from
    // the Mac that was not announced in the container.
    k.over(kopie.nove.size() == 4 && VlnySoubory::prepisy(s.mistni).size() == 4 && kopie.chyby == 0,
           [&] {
               return QStringLiteral(
                          "po přepnutí na místní knihovnu se přepisy z iPhonu převezmou: ") +
                      vypis(kopie);
           });
    // The four files were just copied and the counter still has to say 0, so reading done for the
    // copying itself does not belong in it.
    k.over(precteno == 0, "zrcadlo se kvůli kopii nečte celé znovu (jen kopírované soubory)");
    k.over(!s.zkopiruj(s.mistni, VlnySoubory::prepisy(s.mistni)).zmenilo() &&
               VlnySoubory::prepisy(s.mistni).size() == 4,
           "a podruhé už ne");
    // Copying into the local library must add its records and leave those of the container as they
    // were.
    k.over(pocetZaznamu(s, s.kontejner) == 4 && pocetZaznamu(s, s.mistni) == 4,
           "záznamy obou knihoven vedle sebe");

    s.zapis(idZmeneneho, QStringLiteral("Poznámka v autě"), QStringLiteral("iphone"),
            QStringLiteral("Telefon přepsal znovu, delší text."));
    // The existing transcripts are read from disk again for each call, so that the pass sees the
    // copies as they are now.
    const Vysledek zmena = s.zkopiruj(s.mistni, VlnySoubory::prepisy(s.mistni));
    const QList<Prepis> mistni = VlnySoubory::prepisy(s.mistni);
    // The reported id alone would not prove that the copy changed, so the new text is looked up in
    // the library file as well.
    const bool novyText = std::any_of(mistni.cbegin(), mistni.cend(), [](const Prepis& p) {
        return p.id == idZmeneneho && p.telo.contains(QStringLiteral("delší text"));
    });
    k.over(zmena.aktualizovane == QStringList{idZmeneneho} && novyText, [&] {
        return QStringLiteral("změněný přepis se přečte znovu a kopie se aktualizuje: ") +
               vypis(zmena);
    });

    // The folder of kept versions is found by the id alone, without the test's folder, so it is
    // removed here separately.
    QDir(VerzePrepisu::slozka(idZmeneneho)).removeRecursively();
    QDir().mkpath(s.druha);
    // An empty list is right for a folder created a moment ago. All four transcripts have to
    // arrive as new, although the shared record file already lists them for two other libraries.
    const Vysledek druha = s.zkopiruj(s.druha, {});
    k.over(druha.nove.size() == 4, [&] {
        return QStringLiteral("druhá místní knihovna dostane přepisy z iPhonu taky: ") +
               vypis(druha);
    });
}

}  // namespace

void iphone(Kontroly& k, const QString& slozka) {
    const Slozky s(slozka);
    QDir().mkpath(s.zdroj);
    vKontejneru(k, s);
    doMistni(k, s);
}

}  // namespace kvelo::VlnaD3
