/*
 * Builds a preview scene of the popover for each entry in a table of states. An entry's callback
 * changes the shared state object and the LiNahledVolby switches after necinnyStav has cleared
 * them, then popover creates the model and the view over the result. The scene keeps alive what
 * the view refers to and clears the state again when it ends, so these scenes have to follow one
 * another, not overlap.
 */
#include "Nahled.h"

#include "app/OvladacUpozorneni.h"
#include "app/ZverejnenyStav.h"
#include "app/popover/AkcePopoveru.h"
#include "app/popover/PopoverModel.h"
#include "core/ChyboveHlasky.h"
#include "core/Hodiny.h"
#include "koren/AppStav.h"
#include "recorder/DotazNahravani.h"
#include "recorder/Pripravenost.h"
#include "snimky/ukazky/KNUkazka.h"
#include "snimky/ukazky/KnihovnaUkazek.h"
#include "snimky/ukazky/UkazkovaKnihovna.h"
#include "ui/LiNahledVolby.h"
#include "ui/panely/LiDotazObsah.h"
#include "ui/panely/VzhledPanelu.h"
#include "ui/popover/LiHistorie.h"
#include "ui/popover/LiRadekModelu.h"
#include "ui/popover/PopoverView.h"

namespace kvelo {

// Brings the state object and the preview switches back to idle; the floating panels' previews
// call it too. A field or switch that a new preview sets needs its reset here, or it would show up
// in the scenes that follow.
void necinnyStav(ZverejnenyStav& s) {
    s.setSeance(std::nullopt);
    s.setUpozorneni(std::nullopt);
    s.setChybiPovoleni(std::nullopt);
    s.setServerZvukuNebezi(false);
    s.setChybaStartu(std::nullopt);
    s.setNepripraveno(std::nullopt);
    s.setDotaz(std::nullopt);
    s.setNabidka(std::nullopt);
    s.setZbyvaOdpocet(std::nullopt);
    s.setZpracovavane({});
    s.setUrovenMic(0);
    s.setUrovenSystem(0);
    s.setDostupnaAktualizace(std::nullopt);
    // The switches live outside the state object and are shared by all scenes, so clearing `s`
    // alone would leave them set.
    LiNahledVolby::potvrditZahozeni = false;
    LiNahledVolby::upozornenoUcastniky = false;
    LiNahledVolby::rozbalitPodrobnosti = false;
    // Unset, which is not the same as holding a value such as false.
    LiNahledVolby::najetyRadek.reset();
    LiNahledVolby::dokoncitNastaveni.reset();
}

namespace {

// The popover over the library as it is and the state object as `priprav`
// sets it, on a card; both the state and the preview switches go back to
// idle when the scene ends. `souhrn`: the speech models' row.
std::unique_ptr<Scena> popover(AppStav& o, const std::function<void()>& priprav,
                               std::optional<SouhrnModelu> souhrn = std::nullopt) {
    ZverejnenyStav& stav = o.stav();
    auto scena = std::make_unique<Scena>();
    scena->drzi.push_back(poKonci([&stav] { necinnyStav(stav); }));
    // Clears first, so that `priprav` starts from idle and sets only what differs, and runs before
    // the model and the view are created.
    necinnyStav(stav);
    priprav();

    AkcePopoveru akce;
    // Both actions do nothing here and answer false.
    akce.dokoncitNastaveni = [] { return false; };
    akce.aktualizace = [] { return false; };
    auto historie = std::make_shared<LiHistorie>();
    historie->vyplnUkazkou();
    // The view gets the history and the model by reference, so the scene has to hold both; as
    // locals they would be gone on return.
    scena->drzi.push_back(historie);
    auto model = KnihovnaUkazek::modelPopoveru(stav, akce);
    scena->drzi.push_back(model);
    auto pohled = std::make_unique<PopoverView>(*model);
    // Without a summary the popover gets no model row at all.
    if (souhrn) {
        pohled->nastavRadekModelu(new LiRadekModelu(*souhrn, {}));
    }
    pohled->pouzijHistorii(*historie);
    // The question's content, as the application attaches it to its popover.
    pohled->nastavDotaz(new LiDotazObsah(o.modelyOken().dotaz, std::nullopt));
    pohled->nastavOmezitPohyb(true);
    scena->pohled = std::move(pohled);
    scena->karta = VzhledPanelu::polomer;
    return scena;
}

// Makes a session from times given as seconds before now, so the end is the smaller number: 180
// and 60 give a start three minutes ago, an end one minute ago and a length of 120 seconds.
// Without `konecPred` the end stays unset, and with an empty `aplikace` the bundle ID is left out
// too.
Seance ukazkovaSeance(const QString& id, qint64 zacatekPred, std::optional<qint64> konecPred,
                      const QString& aplikace, const QString& bundleID, StavSeance stavSeance) {
    // One reading of the clock serves both times, which keeps the length exact.
    const QDateTime ted = Hodiny::tedUtc();
    Seance s;
    s.id = id;
    s.zacatek = ted.addSecs(-zacatekPred);
    if (konecPred) {
        s.konec = ted.addSecs(-*konecPred);
    }
    s.zdroj = QStringLiteral("mac");
    if (!aplikace.isEmpty()) {
        s.aplikace = aplikace;
        s.bundleID = bundleID;
    }
    s.stav = stavSeance;
    return s;
}

// A session recorded from Chrome; a recording still running passes no end.
Seance chrome(const QString& id, qint64 zacatekPred, std::optional<qint64> konecPred,
              StavSeance stavSeance) {
    return ukazkovaSeance(id, zacatekPred, konecPred, QStringLiteral("Google Chrome"),
                          QStringLiteral("com.google.Chrome"), stavSeance);
}

// A finished Zoom recording that waits for processing, so its end is required.
Seance zoom(const QString& id, qint64 zacatekPred, qint64 konecPred) {
    return ukazkovaSeance(id, zacatekPred, konecPred, QStringLiteral("Zoom"),
                          QStringLiteral("us.zoom.xos"), StavSeance::ceka);
}

// An import of yesterday that failed with `chyba`.
Seance chybnyImport(const QString& id, const QString& chyba) {
    // 93,600 seconds are 26 hours. The empty names leave the application unset, as an import has
    // none.
    Seance s = ukazkovaSeance(id, 93'600, std::nullopt, {}, {}, StavSeance::chyba);
    // Replaces the "mac" that ukazkovaSeance puts there.
    s.zdroj = QStringLiteral("import");
    s.chyba = chyba;
    return s;
}

// A failure described by its text alone, with no error kind set.
Seance z3() {
    return chybnyImport(
        QStringLiteral("nahled-z3"),
        QStringLiteral("Přepis stopy Já selhal: whisper-cli skončil s\u00A0kódem 3."));
}

// Unlike z3 it also carries an error kind; the two are shown together in "chyba-podrobnosti".
Seance z5() {
    Seance s = chybnyImport(
        QStringLiteral("nahled-z5"),
        QStringLiteral("Zvuk ze souboru mic-001.caf nejde převést. Soubor je nejspíš poškozený."));
    s.chybaDruh = QStringLiteral("zvuk");
    return s;
}

// Used by both previews with a model row: a Zoom recording two minutes long that ended a minute
// ago, its step set to the text for waiting on the model.
Seance z4() {
    Seance s = zoom(QStringLiteral("nahled-z4"), 180, 60);
    s.krok = KnihovnaUkazek::krokCekaNaModel();
    return s;
}

// A call in Chrome recorded for 12 minutes 34 seconds, both meters moving.
void nahravej(ZverejnenyStav& stav) {
    stav.setSeance(
        chrome(QStringLiteral("nahled-nahravani"), 754, std::nullopt, StavSeance::nahrava));
    // Read after the start was computed, so the two lie 754 seconds apart plus the moment between
    // the calls.
    stav.setTed(Hodiny::tedUtc());
    stav.setUrovenMic(0.42f);
    stav.setUrovenSystem(0.18f);
}

using F = SouhrnModelu::Faze::Druh;

// Each state of the popover: its name and how the state object and the
// switches are set for it.
struct Stav {
    // UTF-8 text that becomes the preview's variant name.
    const char* nazev;
    // Called on an already idle state, so an entry need not undo what another one set.
    std::function<void(ZverejnenyStav&)> priprav;
    // By default there is no summary, so an entry with only a name and a callback gets no model
    // row.
    std::function<std::optional<SouhrnModelu>()> model = [] { return std::nullopt; };
};

// The table of states, built on the first call and kept until the program ends. The callbacks made
// in nahledyPopoveru hold references to its entries, so it has to stay static and unchanged; a
// local vector would leave them dangling.
const std::vector<Stav>& stavy() {
    static const std::vector<Stav> vse{
        {"necinny", [](ZverejnenyStav&) {}},
        {"najeti",
         [](ZverejnenyStav&) {
             const QList<Prepis>& prepisy = KnihovnaUkazek::prepisy();
             // With fewer than two transcripts no row is marked, and the preview looks like the
             // idle one.
             if (prepisy.size() >= 2) {
                 LiNahledVolby::najetyRadek = prepisy[1].id;
             }
         }},
        {"nahravani",
         [](ZverejnenyStav& s) {
             nahravej(s);
             s.setUpozorneni(OvladacUpozorneni::zpravaTicho);
         }},
        {"nahravani-bez-upozorneni", [](ZverejnenyStav& s) { nahravej(s); }},
        {"nahravani-upozorneno",
         [](ZverejnenyStav& s) {
             nahravej(s);
             LiNahledVolby::upozornenoUcastniky = true;
         }},
        {"chybi-povoleni",
         [](ZverejnenyStav& s) {
             s.setChybiPovoleni(
                 QStringLiteral("Kvelo nemá povolení k\u00A0mikrofonu a\u00A0ke zvuku "
                                "počítače. Dokud ho nedostane, schůzky se "
                                "nenahrají celé."));
         }},
        {"nepripraveno",
         [](ZverejnenyStav& s) {
             s.setNepripraveno(Pripravenost::vyhodnot(
                 {true, true, std::int64_t(1'200'000'000), true, false, true}, std::nullopt));
         }},
        {"dotaz-schuzka",
         [](ZverejnenyStav& s) {
             // The question is asked during a recording, so both are set.
             nahravej(s);
             s.setDotaz(DotazNahravani::schuzkaSkoncila(QStringLiteral("Google Chrome"), false,
                                                        Hodiny::ted()));
         }},
        {"zahodit",
         [](ZverejnenyStav& s) {
             nahravej(s);
             LiNahledVolby::potvrditZahozeni = true;
         }},
        {"zpracovani", [](ZverejnenyStav& s) { s.setZpracovavane(KNUkazka::zpracovavane()); }},
        {"chyba-podrobnosti",
         [](ZverejnenyStav& s) {
             s.setZpracovavane({z3(), z5()});
             LiNahledVolby::rozbalitPodrobnosti = true;
         }},
        {"nahravani-nespustilo",
         [](ZverejnenyStav& s) {
             const LidskaChyba chyba = ChyboveHlasky::nahravaniNespustilo(
                 QStringLiteral("mikrofon se nepodařilo spustit (zvukový server odmítl spojení). "
                                "Zkontroluj vstup v\u00A0"
                                "Nastavení systému\u00A0›\u00A0Zvuk."));
             // The notice repeats the sentence of this same error, so the two texts cannot differ.
             s.setChybaStartu(chyba);
             s.setUpozorneni(chyba.veta);
             LiNahledVolby::rozbalitPodrobnosti = true;
         }},
        {"oznameni-vypnuta",
         [](ZverejnenyStav& s) {
             s.setUpozorneni(OvladacUpozorneni::zpravaOznameniVypnuta(false));
         }},
        {"dokoncit-nastaveni", [](ZverejnenyStav&) { LiNahledVolby::dokoncitNastaveni = true; }},
        {"model-stahuje", [](ZverejnenyStav& s) { s.setZpracovavane({z4()}); },
         [] {
             return std::optional(SouhrnModelu{{F::stahuje, {}},
                                               312'400'000,
                                               KnihovnaUkazek::velikostVychozichModelu(),
                                               4'200'000.0});
         }},
        {"model-chyba", [](ZverejnenyStav& s) { s.setZpracovavane({z4()}); },
         [] {
             return std::optional(SouhrnModelu{{F::chyba, ChybaModelu::bezPripojeni()},
                                               128'000'000,
                                               KnihovnaUkazek::velikostVychozichModelu(),
                                               std::nullopt});
         }},
    };
    return vse;
}

// The popover over a library without transcripts: a sample library of its
// own, empty while the scene lives.
std::unique_ptr<Scena> prazdny(AppStav& o) {
    // Created before the popover, because modelPopoveru takes no library as an argument and has to
    // find this one already in place.
    auto knihovna = std::make_shared<UkazkovaKnihovna>();
    // An empty callback leaves the state idle.
    auto scena = popover(o, [] {});
    scena->drzi.insert(scena->drzi.begin(), knihovna);
    return scena;
}

}  // namespace

// Lists the empty library first, then one preview for each entry of stavy, in the table's order.
// The callbacks keep a reference to `o`, which has to outlive the returned list.
QList<Nahled> nahledyPopoveru(AppStav& o) {
    const QString obrazovka = QStringLiteral("lista-popover");
    QList<Nahled> vysledek{{obrazovka, QStringLiteral("prazdny"), [&o] { return prazdny(o); }}};
    for (const Stav& s : stavy()) {
        vysledek.append({obrazovka, QString::fromUtf8(s.nazev), [&o, &s] {
                             // The summary is an argument, so s.model() runs before popover resets
                             // and prepares the state; it must not depend on what `priprav` sets.
                             return popover(
                                 o, [&o, &s] { s.priprav(o.stav()); }, s.model());
                         }});
    }
    return vysledek;
}

}  // namespace kvelo
