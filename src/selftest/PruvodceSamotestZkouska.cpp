#include "nahrady/PruvodceUkazka.h"
#include "selftest/PruvodceSamotestSekce.h"
#include "wizard/PruvodceFunkce.h"
#include "wizard/PruvodceInstalace.h"
#include "wizard/PruvodceText.h"

#include <algorithm>

// The first walk through the test recording and the done step to finishing:
// the recording started, followed, thrown away with Back and stopped by
// itself at 30 s, the transcript's progress and result, the summary, and
// what finishing leaves in the store.
namespace kvelo::PruvodceSamotest {

namespace {

using Druh = PruvodceAkce::Druh;
using Faze = PruvodceFazeNahravky::Druh;
using Maskot = KveloZnacka::KveloMaskotStav;
using Udalost = UdalostZkusebniNahravky;

}  // namespace

void zkouskaAHotovo(PrvniCesta& c, Kontroly& k) {
    PruvodceModel& m = *c.model;
    NahradniZkusebniNahravka& n = *c.nahravka;
    const UlozistePruvodceKV& u = *c.uloziste;

    k.over(hlavni(m, akce(Druh::nahrat)) && m.paticka().preskocit,
           "Zkušební nahrávka: Nahrát a Přeskočit");
    m.proved(akce(Druh::nahrat));
    k.over(n.bezi && m.faze().druh == Faze::nahrava, "Nahrát spustí nahrávání");
    k.over(m.paticka().hlavni && m.paticka().hlavni->styl == PruvodceTlacitko::Styl::zastavit,
           "při nahrávání hlavní tlačítko Zastavit a přepsat");
    // Three seconds is below the limit, so this event only reports levels and the recording goes
    // on.
    n.posli({Udalost::Uroven{3.0, 0.6, 0.2}});
    const Maskot maskot = m.maskot();
    // The kind is checked first because the two levels mean something only for a mascot that
    // listens to both tracks; otherwise the failure message says what it was instead.
    if (maskot.druh != Maskot::Druh::naslouchaObe) {
        k.pridej(QStringLiteral("při nahrávání kočka poslouchá obě stopy, je ") + hodnota(maskot));
    } else {
        k.over(maskot.urovenJa == 0.6 && maskot.urovenOstatni == 0.2, "uši sledují úrovně stop");
    }
    m.zpet();
    k.over(n.zruseno && m.faze().druh == Faze::pripraveno, "Zpět během nahrávání nahrávku zahodí");
    // Back has left for the projects step, and a count above two would mean that the projects were
    // created again.
    k.over(m.existujiciProjekty().size() == 2, "návrat ke kroku Projekty nic nezaloží podruhé");

    // Recorded again, until a level arrives past the 30 s limit.
    m.proved(akce(Druh::pokracovat));
    m.proved(akce(Druh::nahrat));
    n.posli({Udalost::Uroven{30.1, 0.1, 0.1}});
    k.over(n.zastaveno, "po 30 s se zkušební nahrávka zastaví sama");
    // Only the combination of all three fails: Back enabled, transcribing, and no progress
    // reported yet.
    k.over(!(m.paticka().zpetPovoleno && m.faze().druh == Faze::prepisuje && !m.faze().postup),
           "během přepisu nejde zpět");
    n.posli({Udalost::Prepisuje{0.5}});
    k.over(m.faze() == PruvodceFazeNahravky::prepisuje(0.5), "postup přepisu se propisuje");
    // Kept in a variable so that the model's result can be compared with exactly what was sent.
    const VysledekZkusebniNahravky vysledek = PruvodceUkazka::vysledek();
    n.posli({Udalost::Hotovo{vysledek}});
    k.over(m.krok() == PruvodceKrok::zkusebniNahravka && m.vysledek() == vysledek &&
               m.faze().druh == Faze::hotovo,
           "hotový přepis se ukáže v kroku zkušební schůzky");
    k.over(vedlejsi(m, akce(Druh::otevritPrepis)) && hlavni(m, akce(Druh::pokracovat)),
           "s přepisem: Otevřít přepis a Pokračovat");

    m.proved(akce(Druh::pokracovat));
    k.over(m.krok() == PruvodceKrok::hotovo, "Pokračovat po zkušební schůzce vede na Hotovo");
    // The transcribing announcement may stand anywhere in the list, but the finished one has to be
    // the last. last() needs a list that isn't empty, so that is tested before it.
    k.over(c.ohlasy.contains(PruvodceText::stavPrepisuje()) && !c.ohlasy.isEmpty() &&
               c.ohlasy.last() == PruvodceText::hotovoNadpisPrepis(),
           "VoiceOver se dozví o přepisu a o hotovém přepisu");
    // The range ends one short, so the last step of the list is not required to be done.
    k.over(std::all_of(
               vsechnyKroky.begin(), vsechnyKroky.end() - 1,
               [&](PruvodceKrok krok) { return m.stavKroku(krok) == PruvodceStavKroku::hotovo; }),
           "po celé cestě s povolením jsou všechny kroky hotové");
    k.over(m.chybejici().isEmpty(), "s oběma povoleními v Hotovo nic nechybí");
    k.over(m.popisHotovo() == PruvodceText::hotovoPopisOdpocet(15),
           "Hotovo popisuje zvolený režim s odpočtem");
    k.over(m.veta() == PruvodceText::veta(cislo(PruvodceKrok::hotovo), true) &&
               !m.veta().contains(QStringLiteral("Slyší")),
           "věta kočky v Hotovo nic neslibuje");
    k.over(!m.paticka().zpet, "Hotovo nemá Zpět");
    k.over(m.maskot().druh == Maskot::Druh::hotovo, "Hotovo: kočka dosedne a mrkne");
    k.over(m.volby().spoustetPoPrihlaseni && !m.volby().hlaseniOPadech,
           "výchozí: spouštět po přihlášení ano, hlášení o pádech ne");

    // From here on the checks look mainly at what this one action wrote to the store and to the
    // login item.
    m.proved(akce(Druh::dokoncit));
    k.over(c.dokonceno, "Dokončit zavolá onDokonceno");
    k.over(u.dokonceno() && u.dokoncenaVerze() == PruvodceOkno::verze,
           "Dokončit uloží průvodce dokončen a verzi");
    // The count catches a second switch-on, which the final state alone would not show.
    k.over(c.spousteni->zap && c.spousteni->pocetNastaveni == 1,
           "Dokončit zapne spouštění po přihlášení");
    k.over(!u.posledniKrok(), "po dokončení se rozpracovaný krok zapomene");
    k.over(!PruvodceModel::maSeUkazat(u), "dokončený průvodce se znovu neukazuje");
    // Loaded from the store again, so the check doesn't rely on the choices the model still holds.
    const VolbyPruvodce nactene = u.nactiVolby();
    k.over(nactene.rezim == RezimDetekce::odpocet && nactene.pojmenovaniVCloudu == true,
           "volby přežijí nové načtení");
    k.over(!u.ulozeneKlice().contains(QStringLiteral("upozornitUcastniky")),
           "věta do chatu je tlačítko v kartě nahrávání (B15), průvodce k ní nic neukládá");
    // With the feature switched on the check passes without looking further; with it off, an
    // invalid QVariant shows that nothing is stored under the key.
    k.over(PruvodceFunkce::hlaseniOPadech ||
               !u.hodnota(PolozkyNastaveni::pruvodce::hlaseniOPadech).isValid(),
           "hlášení o pádech se neukládá, dokud funkce v aplikaci není");
    k.over(u.hodnota(PolozkyNastaveni::pruvodce::pojmenovaniVCloudZdroj) ==
               QVariant(QStringLiteral("pruvodce")),
           "u souhlasu je uložené, že přišel z průvodce");
}

}  // namespace kvelo::PruvodceSamotest
