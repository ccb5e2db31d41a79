/*
 * Builds preview scenes of the popover from a sample library and the shared AppStav. Each scene
 * function passes popover a callback that fills the library and sets the state, and optionally a
 * model summary. popover resets the state, runs the callback, builds the view and stores
 * everything the view relies on in the scene. When the scene is destroyed, a guard resets the
 * state again. The state and the LiNahledVolby values are shared between scenes, so two scenes
 * must not be alive together.
 */
#include "Nahled.h"

#include "app/AppStav.h"
#include "app/popover/AkcePopoveru.h"
#include "app/ukazky/UkazkovaKnihovna.h"
#include "core/Hodiny.h"
#include "recorder/DotazNahravani.h"
#include "ui/LiNahledVolby.h"
#include "ui/popover/LiHistorie.h"
#include "ui/popover/LiModelPrepisu.h"
#include "ui/popover/PopoverView.h"

namespace kvelo {

// Used both before a scene is filled and when it ends. A field that a scene sets has to be reset
// here too, or it would show up in the next picture.
void necinnyStav(AppStav& s) {
    s.setSeance(std::nullopt);
    s.setUpozorneni(std::nullopt);
    s.setChybiPovoleni(std::nullopt);
    s.setChybaStartu(std::nullopt);
    s.setNepripraveno(std::nullopt);
    s.setDotaz(std::nullopt);
    s.setZpracovavane({});
    s.setUrovenMic(0);
    s.setUrovenSystem(0);
    s.setDostupnaAktualizace(std::nullopt);
    // These two are not part of the state object but static values, so they outlast a scene unless
    // reset.
    LiNahledVolby::najetyRadek.reset();
    LiNahledVolby::dokoncitNastaveni.reset();
}

namespace {

// What the popover shows beyond the state object: the speech models' row
// while they are not all ready, and updates offered in the footer.
struct Volby {
    std::optional<SouhrnModelu> model;
    bool aktualizace = false;
};

// The popover over a sample library that `priprav` fills and a state object
// that it sets; both go back to idle when the scene ends.
std::unique_ptr<Scena> popover(AppStav& stav, const std::function<void(UkazkovaKnihovna&)>& priprav,
                               Volby volby = {}) {
    auto scena = std::make_unique<Scena>();
    auto knihovna = std::make_shared<UkazkovaKnihovna>();
    // The scene holds the library, history and model, because the view and the model are built
    // over them by reference.
    scena->drzi.push_back(knihovna);
    scena->drzi.push_back(poKonci([&stav] { necinnyStav(stav); }));
    // Has to run before `priprav`, which would otherwise have its own settings wiped.
    necinnyStav(stav);
    priprav(*knihovna);

    AkcePopoveru akce;
    // Reports no setup left to finish; the scene that shows that footer sets
    // LiNahledVolby::dokoncitNastaveni instead.
    akce.dokoncitNastaveni = [] { return false; };
    akce.aktualizace = [a = volby.aktualizace] { return a; };
    auto historie = std::make_shared<LiHistorie>();
    historie->vyplnUkazkou();
    scena->drzi.push_back(historie);
    auto model = knihovna->modelPopoveru(stav, akce);
    scena->drzi.push_back(model);
    auto pohled = std::make_unique<PopoverView>(*model);
    // Without a summary the popover gets no model row at all.
    if (volby.model) {
        pohled->nastavRadekModelu(new LiRadekModelu(*volby.model, {}));
    }
    pohled->pouzijHistorii(*historie);
    pohled->nastavOmezitPohyb(true);
    scena->pohled = std::move(pohled);
    return scena;
}

// `n` transcripts, newest first, over a few projects.
void naplnKnihovnu(UkazkovaKnihovna& k, int n) {
    const QStringList projekty{QStringLiteral("Klienti"), QString(), QStringLiteral("Tým")};
    const QStringList nazvy{
        QStringLiteral("Týdenní porada týmu"),   QStringLiteral("Rozhovor s klientem o smlouvě"),
        QStringLiteral("Plánování vydání 2.4"),  QStringLiteral("Hovor s podporou"),
        QStringLiteral("Retrospektiva sprintu"), QStringLiteral("Nabídka pro Novák s.r.o."),
    };
    // Names and projects wrap separately, but 3 divides 6, so a repeated name comes with the same
    // project. With 8 transcripts, the seventh and eighth repeat the first two names, and the last
    // gets the numbers 191720 and 3617.
    for (int i = 0; i < n; ++i) {
        k.uloz(UkazkovaKnihovna::novy(nazvy[i % nazvy.size()], projekty[i % projekty.size()],
                                      9720 + i * 26000, 600 + i * 431));
    }
}

// A recording of `aplikace` that began `pred` seconds ago.
void nahravej(AppStav& stav, double pred, const QString& aplikace) {
    Seance s;
    // The id is written in local time and the start kept in UTC, both `pred` seconds back. For 754
    // seconds at 14:00:00 local time, the id ends in 134726.
    s.id = Hodiny::ted().addSecs(-qint64(pred)).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    s.zacatek = Hodiny::tedUtc().addMSecs(qint64(-pred * 1000));
    s.aplikace = aplikace;
    s.zdroj = QStringLiteral("mac");
    stav.setSeance(s);
    // The state's own present is set to the same clock, so the recording's length comes out as
    // `pred` however late the scene is built.
    stav.setTed(Hodiny::tedUtc());
}

// An import of yesterday whose sound could not be read.
Seance chybnyImport() {
    Seance s;
    // 66000 seconds is 18 hours and 20 minutes before the clock's present.
    s.zacatek = Hodiny::tedUtc().addSecs(-66000);
    // Derived from the start, so that the id and the start name the same moment.
    s.id = s.zacatek.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    s.zdroj = QStringLiteral("import");
    s.stav = StavSeance::chyba;
    s.chyba = QStringLiteral("ffmpeg: Invalid data found when processing input");
    s.chybaDruh = QStringLiteral("zvuk");
    return s;
}

using F = SouhrnModelu::Faze::Druh;

std::unique_ptr<Scena> prazdnaKnihovna(AppStav& stav) {
    return popover(stav, [](UkazkovaKnihovna&) {});
}

std::unique_ptr<Scena> posledniPrepisy(AppStav& stav) {
    return popover(stav, [](UkazkovaKnihovna& k) { naplnKnihovnu(k, 8); });
}

std::unique_ptr<Scena> nahravaniSUpozornenim(AppStav& stav) {
    return popover(stav, [&stav](UkazkovaKnihovna& k) {
        naplnKnihovnu(k, 8);
        // 754 seconds is a recording of 12 minutes and 34 seconds.
        nahravej(stav, 754, QStringLiteral("Zoom"));
        stav.setUpozorneni(AppStav::zpravaTicho);
    });
}

std::unique_ptr<Scena> zpracovaniSChybou(AppStav& stav) {
    return popover(stav, [&stav](UkazkovaKnihovna& k) {
        naplnKnihovnu(k, 8);
        // One session in progress, an hour old and at 37.5 percent, shown together with one that
        // failed.
        Seance bezi;
        bezi.zacatek = Hodiny::tedUtc().addSecs(-3600);
        bezi.id = bezi.zacatek.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        bezi.zdroj = QStringLiteral("mac");
        bezi.aplikace = QStringLiteral("Google Meet");
        bezi.stav = StavSeance::zpracovava;
        bezi.krok = QStringLiteral("Přepisuji Já…");
        bezi.postup = 0.375;
        stav.setZpracovavane({bezi, chybnyImport()});
    });
}

// A hovered recent row, a failed recording, the model downloading, and the
// footer with the wizard to finish and an update found.
std::unique_ptr<Scena> radkyModelPaticka(AppStav& stav) {
    // The summary has 71'875'000 of 575'000'000, exactly one eighth, so the bar stands at 12.5
    // percent. The final `true` offers updates, which the other scenes leave off.
    return popover(stav,
                   [&stav](UkazkovaKnihovna& k) {
                       naplnKnihovnu(k, 8);
                       // Takes the second transcript's id, so the library must already hold at
                       // least two; the call above adds eight.
                       LiNahledVolby::najetyRadek = k.prepisy()[1].id;
                       LiNahledVolby::dokoncitNastaveni = true;
                       stav.setDostupnaAktualizace(QStringLiteral("1.4.2"));
                       stav.setZpracovavane({chybnyImport()});
                   },
                   {SouhrnModelu{{F::stahuje, {}}, 71'875'000, 575'000'000, 4'200'000.0}, true});
}

// The download waits for the user; recording is possible meanwhile.
std::unique_ptr<Scena> modelPozastaveny(AppStav& stav) {
    // 312'000'000 of 575'000'000 is about 54 percent, and no speed is given as nothing is being
    // downloaded.
    return popover(stav,
                   [&stav](UkazkovaKnihovna& k) {
                       naplnKnihovnu(k, 8);
                       nahravej(stav, 92, QStringLiteral("Zoom"));
                   },
                   {SouhrnModelu{{F::pozastaveno, {}}, 312'000'000, 575'000'000, std::nullopt}});
}

std::unique_ptr<Scena> modelChyba(AppStav& stav) {
    // Nothing has been downloaded yet in this sample: the error stands at 0 of the total, above a
    // short list of three transcripts.
    return popover(
        stav, [](UkazkovaKnihovna& k) { naplnKnihovnu(k, 3); },
        {SouhrnModelu{{F::chyba, ChybaModelu::server(503)}, 0, 575'000'000, std::nullopt}});
}

std::unique_ptr<Scena> modelBezPripojeni(AppStav& stav) {
    return popover(
        stav, [](UkazkovaKnihovna& k) { naplnKnihovnu(k, 3); },
        {SouhrnModelu{{F::chyba, ChybaModelu::bezPripojeni()}, 0, 575'000'000, std::nullopt}});
}

}  // namespace

// Every entry captures `stav` by reference and touches it only when called, so building the list
// changes nothing.
QList<Nahled> nahledyPopoveru(AppStav& stav) {
    const QString p = QStringLiteral("popover");
    return {
        {p, QStringLiteral("prazdna-knihovna"), [&stav] { return prazdnaKnihovna(stav); }},
        {p, QStringLiteral("posledni-prepisy"), [&stav] { return posledniPrepisy(stav); }},
        {p, QStringLiteral("nahravani-s-upozornenim"),
         [&stav] { return nahravaniSUpozornenim(stav); }},
        {p, QStringLiteral("zpracovani-s-chybou"), [&stav] { return zpracovaniSChybou(stav); }},
        {p, QStringLiteral("radky-model-paticka"), [&stav] { return radkyModelPaticka(stav); }},
        {p, QStringLiteral("model-pozastaveny"), [&stav] { return modelPozastaveny(stav); }},
        {p, QStringLiteral("model-chyba"), [&stav] { return modelChyba(stav); }},
        {p, QStringLiteral("model-bez-pripojeni"), [&stav] { return modelBezPripojeni(stav); }},
    };
}

}  // namespace kvelo
