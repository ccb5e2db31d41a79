/*
 * Drives a real guide model through its last steps by hand: the checks call the model's actions,
 * send recording events through substitute services, and then read the model's state and the
 * substitutes' counters. One model goes through the test meeting and on to the finish step, so
 * schuzka must run before hotovo, which picks up the recording left in transcription. Skipping the
 * projects gets a model and substitutes of its own, so nothing carries over.
 */
#include "app/pruvodce/PruvodceModel.h"
#include "nahrady/PruvodceNahradniSluzby.h"
#include "nahrady/PruvodceUkazka.h"
#include "selftest/PruvodceSamotestSekce.h"
#include "selftest/VlnaDSekce.h"
#include "wizard/PruvodceText.h"

#include <QSet>

namespace kvelo::VlnaD {

namespace {

using Nalez = ZkusebniSchuzka::Nalez;
using Akce = PruvodceAkce::Druh;
using StavKaret = PruvodceProhlizec::Stav;

// The guide over the program's substitutes, which report only what the
// group sends them: both capture permissions granted, the transcription
// model ready.
NahradniPruvodce sluzby() {
    return nahradniSluzby(PruvodcePovoleni::povoleno, PruvodcePovoleni::povoleno);
}

void posliPrubeh(NahradniZkusebniNahravka& n, double ostatni, double ja, double jaPotom,
                 double konec) {
    // The levels are laid out around prubeh's own sample, while the model judges them by the one
    // from its service, so the times of the two have to match for the expected findings to hold.
    for (const ZkusebniSchuzka::Vzorek& v : prubeh(ostatni, ja, jaPotom, konec)) {
        n.posli({UdalostZkusebniNahravky::Uroven{v.cas, v.ja, v.ostatni}});
    }
}

void schuzka(Kontroly& k, const NahradniPruvodce& p, PruvodceModel& m) {
    k.over(m.ukazka() == PruvodceUkazka::ukazka(), "průvodce zná ukázku služby");
    m.proved(PruvodceAkce::prosta(Akce::nahrat));
    // The computer is silent during the sample and the user speaks after it. The last level comes
    // at 13.95 s, well past the sample, hence the user's turn.
    posliPrubeh(*p.nahravka, 0, 0.04, 0.7, 14);
    k.over(m.faziSchuzky() == PruvodceModel::FazeSchuzky::tedTy &&
               m.veta() == PruvodceText::vetaSchuzkaTedTy(),
           "po ukázce je řada na uživateli");
    m.proved(PruvodceAkce::prosta(Akce::zastavitAPrepsat));
    // Findings must be there as soon as recording stops, before any transcript arrives.
    k.over(m.nalezy() == QList<Nalez>{Nalez::ostatniMlci}, [&] {
        return s("zkušební schůzka odhalí chybějící zvuk počítače: ") +
               PruvodceSamotest::hodnota(m.nalezy());
    });
    p.nahravka->posli({UdalostZkusebniNahravky::Hotovo{PruvodceUkazka::vysledek()}});
    // A set, because only who speaks matters here, not how many paragraphs each voice has.
    QSet<PruvodceMluvci> mluvci;
    // Without a result the loop runs over an empty list, so a missing transcript shows up as a
    // failed check below instead of a crash.
    for (const PruvodceOdstavec& o :
         m.vysledek() ? m.vysledek()->odstavce : QList<PruvodceOdstavec>()) {
        mluvci.insert(o.mluvci);
    }
    k.over(m.krok() == PruvodceKrok::zkusebniNahravka &&
               m.faze().druh == PruvodceFazeNahravky::Druh::hotovo && m.vysledek() &&
               mluvci == QSet<PruvodceMluvci>{PruvodceMluvci::ja, PruvodceMluvci::ostatni},
           "hotový přepis se dvěma hlasy zůstane v kroku zkušební schůzky");
    m.proved(PruvodceAkce::prosta(Akce::nahrat));
    k.over(m.nalezy().isEmpty() && !m.vysledek(), "nový pokus začíná načisto");
    posliPrubeh(*p.nahravka, 0.6, 0.5, 0.7, 14);
    // No stop action is sent this time: the service itself reports that it is transcribing, and
    // the model must judge the levels on that event too.
    p.nahravka->posli({UdalostZkusebniNahravky::Prepisuje{std::nullopt}});
    k.over(m.nalezy() == QList<Nalez>{Nalez::prosakovani}, [&] {
        return s("prosakování se vyhodnotí i při zastavení mimo průvodce: ") +
               PruvodceSamotest::hodnota(m.nalezy());
    });
}

// Keeps the order of the model's browsers, on which the comparison in hotovo relies.
QList<StavKaret> stavyKaret(const PruvodceModel& m) {
    QList<StavKaret> stavy;
    for (const PruvodceProhlizec& p : m.prohlizece()) {
        stavy.append(p.stav);
    }
    return stavy;
}

void hotovo(Kontroly& k, const NahradniPruvodce& p, PruvodceModel& m) {
    // A reference to the same substitute the model uses, so answers set here reach the model and
    // its questions show in the counters.
    NahradniNastaveniPruvodce& n = *p.nastaveni;
    // Finishes the second recording, which schuzka left in transcription; only then does the guide
    // move on.
    p.nahravka->posli({UdalostZkusebniNahravky::Hotovo{PruvodceUkazka::vysledek()}});
    m.proved(PruvodceAkce::prosta(Akce::pokracovat));
    k.over(m.krok() == PruvodceKrok::hotovo && m.popisSlozky() == s("Dokumenty › Kvelo") &&
               m.oznameni() == PruvodcePovoleni::nezjisteno && m.prohlizece().size() == 2,
           "Hotovo ukazuje složku, stav oznámení a prohlížeče");
    k.over(n.dotazuNaOznameni == 0 && n.dotazuNaKarty == 0, "vstup do Hotovo se na nic neptá");
    m.zmenSlozku();
    k.over(m.popisSlozky() == s("Dokumenty › Schůzky") && n.zmenSlozky == 1,
           "Změnit složku se propíše do kroku Hotovo");
    m.povolOznameni();
    k.over(n.dotazuNaOznameni == 1 && m.oznameni() == PruvodcePovoleni::povoleno,
           "Povolit vyvolá dotaz na oznámení a ukáže výsledek");
    // The state changes behind the model's back, so obnovNastaveni has to run before the next
    // click. That click must open the settings and leave the question count at 1.
    n.oznameni = PruvodcePovoleni::zamitnuto;
    m.obnovNastaveni();
    m.povolOznameni();
    k.over(n.dotazuNaOznameni == 1 && n.otevrenaNastaveniOznameni == 1,
           "zakázaná oznámení: podruhé se macOS neptá, otevřít Nastavení systému");
    k.over(m.cteniKaretZbyva(), "před povolením je co povolovat");
    // Sets an answer for one browser only; the other gets the substitute's default, which is
    // permission. One browser is thus still left to allow after the first click.
    n.odpovedKaret = {{s("chromium"), StavKaret::nebezi}};
    m.povolCteniKaret();
    k.over(n.dotazuNaKarty == 1 &&
               stavyKaret(m) == QList<StavKaret>{StavKaret::povoleno, StavKaret::nebezi} &&
               m.cteniKaretZbyva(),
           "čtení karet: Safari povoleno, Chrome neběží");
    // With the special answer gone, the second click gets permission for both.
    n.odpovedKaret.clear();
    m.povolCteniKaret();
    k.over(!m.cteniKaretZbyva(), "po druhém kliknutí je povoleno všude");
}

void preskoceneProjekty(Kontroly& k) {
    const NahradniPruvodce p = sluzby();
    PruvodceModel m(p.sluzby, PruvodceKrok::projekty);
    QStringList pole = m.projektyPole();
    // Guarantees a first field, since writing to pole[0] of an empty list is not allowed.
    if (pole.isEmpty()) {
        pole.append(QString());
    }
    pole[0] = s("Nový web");
    m.nastavProjektyPole(pole);
    // Skipping comes after a name was typed, so the check proves that the typed name is thrown
    // away, though the step still counts as done.
    m.preskocit();
    k.over(p.nastaveni->projekty.isEmpty() && m.krok() == PruvodceKrok::zkusebniNahravka &&
               m.stavKroku(PruvodceKrok::projekty) == PruvodceStavKroku::hotovo,
           "Přeskočit projekty nic nezaloží");
}

}  // namespace

void modelPruvodce(Kontroly& k) {
    // Declared before the model so that it is destroyed after it.
    const NahradniPruvodce p = sluzby();
    PruvodceModel m(p.sluzby, PruvodceKrok::zkusebniNahravka);
    m.zacni();
    schuzka(k, p, m);
    hotovo(k, p, m);
    preskoceneProjekty(k);
}

}  // namespace kvelo::VlnaD
