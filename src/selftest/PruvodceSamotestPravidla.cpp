/*
 * Tests rules one at a time, either by calling a decision function with a table of inputs and
 * expected answers, or on a model opened directly at the step concerned. For the model cases the
 * services are adjusted first and the model is constructed from them, then the store or a
 * substitute is changed from outside to see how the open guide reacts. The store is read directly
 * where the question is what was written, because the model's own view could hide a wrong write.
 */
#include "app/pruvodce/CekaniNaModel.h"
#include "app/pruvodce/PruvodceKrokZkusebniFormat.h"
#include "app/pruvodce/PruvodceOkno.h"
#include "selftest/PruvodceSamotestSekce.h"
#include "wizard/PruvodceInstalace.h"
#include "wizard/PruvodceSouhlas.h"
#include "wizard/PruvodceText.h"
#include "wizard/PruvodceVeta.h"

#include <optional>

// The guide's rules outside one walk: naming chosen while the service cannot
// run, choices changed in the settings while the guide is open, the consent
// at start-up and before sending, the model download seen from the test
// step, how the test transcript waits for the model, when the window opens
// by itself, and the test step's two time formats.
namespace kvelo::PruvodceSamotest {

namespace {

using Druh = PruvodceAkce::Druh;
using P = PruvodcePovoleni;

// Fields not named here keep their defaults. An empty `cloud` means undecided, which is a
// different state from a refusal, `false`.
VolbyPruvodce volby(RezimDetekce rezim, bool odpovednost, std::optional<bool> cloud) {
    VolbyPruvodce v;
    v.rezim = rezim;
    v.odpovednostPotvrzena = odpovednost;
    v.pojmenovaniVCloudu = cloud;
    return v;
}

void pojmenovaniBezSluzby(Kontroly& k) {
    NahradniPruvodce n = nahradniSluzby();
    n.sluzby.pojmenovaniDostupne = false;
    PruvodceModel m(n.sluzby, PruvodceKrok::pojmenovani);
    k.over(m.veta() == PruvodceText::vetaPojmenovani(std::nullopt),
           "před volbou kočka neříká, že text odchází");
    m.zvolPojmenovani(true);
    // The negation is true only for an empty optional. A stored `false` would fail here, so the
    // refused yes must not turn into a no.
    k.over(m.krok() == PruvodceKrok::pojmenovani && !m.volby().pojmenovaniVCloudu,
           "bez dostupného pojmenování nejde zvolit ano");
    m.zvolPojmenovani(false);
    // An empty optional does not equal `false`, so this passes only when the no was really
    // recorded. Unlike the yes above, it also moves the guide on.
    k.over(m.volby().pojmenovaniVCloudu == false && m.krok() == PruvodceKrok::projekty,
           "ne jde zvolit vždy");
    // The choice moved the guide to the projects, so it has to go back for the naming step's
    // sentence to be read again.
    m.zpet();
    k.over(m.veta() == PruvodceText::vetaPojmenovani(false),
           "po volbě ne kočka říká, že všechno zůstává v Macu");
}

// The settings change the stored choices while the guide shows them; the
// guide must never write back what it loaded earlier.
void volbyZmeneneJinde(Kontroly& k) {
    // The two sets differ in both mode and consent, so writing back the older one shows up in
    // either check. Responsibility is confirmed in both and plays no part.
    const VolbyPruvodce prvni = volby(RezimDetekce::odpocet, true, true);
    const VolbyPruvodce druhe = volby(RezimDetekce::vypnuto, true, false);
    const auto s = UlozistePruvodceKV::pamet();
    s->uloz(prvni);
    NahradniPruvodce n = nahradniSluzby(P::povoleno, P::povoleno);
    n.sluzby.uloziste = s;
    // Both lambdas read the store anew on each call and so show its present content, not the
    // model's view of it.
    const auto souhlas = [&] { return s->hodnota(PolozkyNastaveni::pruvodce::pojmenovaniVCloudu); };
    const auto rezim = [&] { return s->hodnota(PolozkyNastaveni::rezim); };

    PruvodceModel m(n.sluzby, PruvodceKrok::hotovo);
    k.over(m.volby().pojmenovaniVCloudu == true && m.volby().rezim == RezimDetekce::odpocet,
           "průvodce načte uložené volby");
    s->uloz(druhe);
    k.over(souhlas() == QVariant(false), "příprava: souhlas odvolán mimo průvodce");
    // The edit starts from what the model reports and flips one unrelated field. The store held
    // `vypnuto` and `false` just before, and must still hold them afterwards, not the `odpocet`
    // and `true` the guide opened with.
    VolbyPruvodce jina = m.volby();
    jina.spoustetPoPrihlaseni = !jina.spoustetPoPrihlaseni;
    m.nastavVolby(jina);
    k.over(souhlas() == QVariant(false),
           "změna jiné volby v průvodci nesmí vrátit odvolaný souhlas s cloudem");
    k.over(rezim() == QVariant(QStringLiteral("vypnuto")),
           "změna jiné volby v průvodci nesmí vrátit režim");
    // Finishing is tried separately from changing a choice, so that it cannot bring the older
    // values back either.
    m.proved(akce(Druh::dokoncit));
    k.over(souhlas() == QVariant(false), "Dokončit nesmí vrátit odvolaný souhlas s cloudem");
    k.over(rezim() == QVariant(QStringLiteral("vypnuto")),
           "Dokončit nesmí vrátit režim změněný v Nastavení");
    k.over(m.volby().pojmenovaniVCloudu == false && m.volby().rezim == RezimDetekce::vypnuto,
           "průvodce po návratu ukazuje to, co je uložené");

    // This model opens while the stored consent is `false`; only then does the store change to
    // `true`. The explicit no therefore equals what the model loaded, and a write that skipped
    // values unchanged since loading would leave the consent at `true`.
    PruvodceModel druhy(n.sluzby, PruvodceKrok::pojmenovani);
    s->uloz(prvni);
    druhy.zvolPojmenovani(false);
    k.over(souhlas() == QVariant(false), "výslovné ne v kroku 5 se zapíše vždy");
}

void souhlasZNastaveni(Kontroly& k) {
    const auto t = UlozistePruvodceKV::pamet();
    NahradniPruvodce n = nahradniSluzby();
    n.sluzby.uloziste = t;
    // Built while the store is still empty, so the guide opens knowing of no consent. The consent
    // arrives in the store on the next line, and confirming responsibility must leave it there.
    PruvodceModel m(n.sluzby, PruvodceKrok::pravidla);
    t->uloz(volby(RezimDetekce::zeptat, false, true));
    VolbyPruvodce v = m.volby();
    v.odpovednostPotvrzena = true;
    m.nastavVolby(v);
    k.over(t->hodnota(PolozkyNastaveni::pruvodce::pojmenovaniVCloudu) == QVariant(true),
           "potvrzení odpovědnosti nesmí smazat souhlas z Nastavení");
}

void souhlasPriStartuAPoslani(Kontroly& k) {
    using Krok = PruvodceSouhlasCloud::Krok;
    // An empty optional means that nothing has been decided or set, as opposed to an explicit no
    // or a switch turned off.
    struct Pripad {
        std::optional<bool> souhlas;
        std::optional<bool> prepinac;
        Krok krok;
        const char* zprava;
    };
    // The consent is decisive when there is one: a refusal gives `vypnoutPojmenovani` even with
    // the switch on. Only without a decision does the switch count: unset gives
    // `vypnoutPojmenovani`, on gives `prevzitSouhlas`, off gives `nic`.
    const Pripad pripady[] = {
        {std::nullopt, std::nullopt, Krok::vypnoutPojmenovani,
         "nová instalace: pojmenování vypnout"},
        {std::nullopt, true, Krok::prevzitSouhlas, "výslovně zapnutý přepínač = souhlas"},
        {std::nullopt, false, Krok::nic, "výslovně vypnutý přepínač nechat"},
        {false, std::nullopt, Krok::vypnoutPojmenovani, "odmítnutí vynutí vypnutý přepínač"},
        {false, true, Krok::vypnoutPojmenovani, "odmítnutí přebije zapnutý přepínač"},
        {true, std::nullopt, Krok::nic, "souhlas nic nemění"},
    };
    for (const Pripad& p : pripady) {
        // The third argument is `false` for every row, so the table speaks only for that value.
        k.over(PruvodceSouhlasCloud::priStartu(p.souhlas, p.prepinac, false) == p.krok,
               QString::fromUtf8(p.zprava));
    }
    k.over(!PruvodceSouhlasCloud::smiPoslat(std::nullopt, true),
           "bez rozhodnutí se text neposílá, i když je přepínač zapnutý");
    k.over(!PruvodceSouhlasCloud::smiPoslat(false, true) &&
               PruvodceSouhlasCloud::smiPoslat(true, true) &&
               !PruvodceSouhlasCloud::smiPoslat(true, false),
           "posílá se jen se souhlasem a zapnutým přepínačem");
}

void stahovaniModelu(Kontroly& k) {
    NahradniPruvodce n = nahradniSluzby(P::povoleno, P::povoleno);
    n.model = std::make_shared<NahradniModelPrepisu>(
        PruvodceStavModelu::stahuje(312400000, 574900000), false);
    // The same object has to sit in both places: the guide reads it through `sluzby`, while the
    // test changes its state and reads its counter through `n.model`.
    n.sluzby.model = n.model;
    QStringList zkopirovane;
    // Collects every copied text, so the comparison below also fails if the sentence is copied
    // twice.
    n.sluzby.schranka = [&zkopirovane](const QString& t) { zkopirovane.append(t); };
    PruvodceModel m(n.sluzby, PruvodceKrok::zkusebniNahravka);

    k.over(!m.stavModelu().pripraven() && hlavni(m, akce(Druh::nahrat)),
           "nahrát jde i během stahování modelu");
    const PruvodceStavModelu chyba =
        PruvodceStavModelu::selhal(QStringLiteral("Počítač není připojený k internetu."));
    // Changed on the substitute while the guide is open. No call on the model follows, so the new
    // state has to reach it by itself.
    n.model->nastavStav(chyba);
    k.over(m.stavModelu() == chyba, "chyba stahování se propíše do průvodce");
    m.pokracovatVeStahovaniModelu();
    k.over(n.model->pocetPokracovani == 1, "Zkusit znovu naváže stahování");
    n.model->nastavStav(PruvodceStavModelu::hotov());
    k.over(m.stavModelu().pripraven(), "stažený model se propíše do průvodce");
    const QString veta = PruvodceVeta::text(PruvodceVeta::Jazyk::cs);
    m.kopiruj(veta);
    k.over(zkopirovane == QStringList{veta} && m.zkopirovano() == veta,
           "věta pro ostatní se zkopíruje");
    k.over(veta.contains(QStringLiteral("zvuk")) &&
               PruvodceVeta::text(PruvodceVeta::Jazyk::en).contains(QStringLiteral("audio")),
           "věta pro ostatní říká, že se nahrává zvuk");
}

void cekaniNaModel(Kontroly& k) {
    using Krok = PruvodceCekaniNaModel::Krok;
    // The first five fields are the inputs in the order `dalsi` takes them, `krok` the expected
    // decision. `cekaloNaModel` and `znovuZarazeno` carry the past that the session's state alone
    // does not show.
    struct Pripad {
        StavSeance stav;
        std::optional<double> postup;
        bool modelPripraven;
        bool cekaloNaModel;
        bool znovuZarazeno;
        Krok krok;
        const char* zprava;
    };
    // An error counts as waiting while the model is missing. Once the model is ready, a session
    // that had waited for it is queued again, but only once: the second and third rows differ only
    // in `znovuZarazeno`, and the third ends in an error. A session that never waited fails at
    // once. While processing, the progress 0.4 comes back unchanged.
    const Pripad pripady[] = {
        {StavSeance::chyba,
         std::nullopt,
         false,
         true,
         false,
         {Krok::Druh::cekat, std::nullopt},
         "chyba bez modelu = čekat na model"},
        {StavSeance::chyba,
         std::nullopt,
         true,
         true,
         false,
         {Krok::Druh::zaraditZnovu, {}},
         "po stažení modelu zařadit seanci znovu"},
        {StavSeance::chyba,
         std::nullopt,
         true,
         true,
         true,
         {Krok::Druh::chyba, {}},
         "druhá chyba už je opravdová chyba"},
        {StavSeance::chyba,
         std::nullopt,
         true,
         false,
         false,
         {Krok::Druh::chyba, {}},
         "chyba s připraveným modelem je chyba"},
        {StavSeance::zpracovava,
         0.4,
         true,
         false,
         false,
         {Krok::Druh::cekat, 0.4},
         "zpracování posílá postup"},
    };
    for (const Pripad& p : pripady) {
        k.over(PruvodceCekaniNaModel::dalsi(p.stav, p.postup, p.modelPripraven, p.cekaloNaModel,
                                            p.znovuZarazeno) == p.krok,
               QString::fromUtf8(p.zprava));
    }
}

void otevreniOkna(Kontroly& k) {
    const auto u = UlozistePruvodceKV::pamet();
    k.over(PruvodceOkno::maSeOtevritSam(*u) && !PruvodceOkno::nabidnoutDokonceni(*u),
           "poprvé se otevře sám");
    // Opening by itself and offering to finish exclude each other: an empty store gives the first,
    // a count of 2 the second.
    u->nastavAutomatickychOtevreni(2);
    k.over(!PruvodceOkno::maSeOtevritSam(*u) && PruvodceOkno::nabidnoutDokonceni(*u),
           "po dvou otevřeních už jen Dokončit nastavení");
    // The count is still 2 here, so the finished mark has to outweigh it.
    u->oznacDokonceno(PruvodceOkno::verze);
    k.over(!PruvodceOkno::nabidnoutDokonceni(*u), "dokončený průvodce nic nenabízí");
}

// The test step's own formats, which differ from the application's: its
// stopwatch never rolls over into hours.
void formatyCasu(Kontroly& k) {
    namespace F = PruvodceKrokZkusebniFormat;
    // 754 seconds are 12 × 60 + 34, hence "12:34". Seconds are padded to two digits but minutes
    // are not, so 7 gives "0:07".
    k.over(F::stopky(7) == QStringLiteral("0:07") && F::stopky(754) == QStringLiteral("12:34"),
           "stopky");
    // Unlike the stopwatch, the mark writes hours, minutes and seconds, each padded to two digits.
    k.over(F::znacka(4) == QStringLiteral("00:00:04"), "časová značka");
}

}  // namespace

void pravidla(Kontroly& k) {
    pojmenovaniBezSluzby(k);
    volbyZmeneneJinde(k);
    souhlasZNastaveni(k);
    souhlasPriStartuAPoslani(k);
    stahovaniModelu(k);
    cekaniNaModel(k);
    otevreniOkna(k);
    formatyCasu(k);
}

}  // namespace kvelo::PruvodceSamotest
