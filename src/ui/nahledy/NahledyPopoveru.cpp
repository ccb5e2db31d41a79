#include "Nahled.h"
#include "UkazkovaKnihovna.h"

#include "app/AppStav.h"
#include "core/Hodiny.h"
#include "models/SouhrnModelu.h"
#include "recorder/DotazNahravani.h"
#include "store/Knihovna.h"
#include "ui/LiNahledVolby.h"
#include "ui/popover/AkcePopoveru.h"
#include "ui/popover/LiHistorie.h"
#include "ui/popover/LiModelPrepisu.h"
#include "ui/popover/PopoverView.h"

namespace kvelo {

void necinnyStav() {
    AppStav& s = AppStav::shared();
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
std::unique_ptr<Scena> popover(const std::function<void(UkazkovaKnihovna&)>& priprav,
                               Volby volby = {}) {
    auto scena = std::make_unique<Scena>();
    auto knihovna = std::make_shared<UkazkovaKnihovna>();
    scena->drzi.push_back(knihovna);
    scena->drzi.push_back(poKonci(necinnyStav));
    necinnyStav();
    priprav(*knihovna);

    AkcePopoveru akce;
    akce.dokoncitNastaveni = [] { return false; };
    akce.aktualizace = [a = volby.aktualizace] { return a; };
    auto historie = std::make_shared<LiHistorie>();
    historie->vyplnUkazkou();
    scena->drzi.push_back(historie);
    auto pohled = std::make_unique<PopoverView>(AppStav::shared(), Knihovna::shared(), akce);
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
    for (int i = 0; i < n; ++i) {
        k.uloz(UkazkovaKnihovna::novy(nazvy[i % nazvy.size()], projekty[i % projekty.size()],
                                      9720 + i * 26000, 600 + i * 431));
    }
}

// A recording of `aplikace` that began `pred` seconds ago.
void nahravej(double pred, const QString& aplikace) {
    Seance s;
    s.id = Hodiny::ted().addSecs(-qint64(pred)).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    s.zacatek = Hodiny::tedUtc().addMSecs(qint64(-pred * 1000));
    s.aplikace = aplikace;
    s.zdroj = QStringLiteral("mac");
    AppStav::shared().setSeance(s);
    AppStav::shared().setTed(Hodiny::tedUtc());
}

// An import of yesterday whose sound could not be read.
Seance chybnyImport() {
    Seance s;
    s.zacatek = Hodiny::tedUtc().addSecs(-66000);
    s.id = s.zacatek.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    s.zdroj = QStringLiteral("import");
    s.stav = StavSeance::chyba;
    s.chyba = QStringLiteral("ffmpeg: Invalid data found when processing input");
    s.chybaDruh = QStringLiteral("zvuk");
    return s;
}

using F = SouhrnModelu::Faze::Druh;

std::unique_ptr<Scena> prazdnaKnihovna() {
    return popover([](UkazkovaKnihovna&) {});
}

std::unique_ptr<Scena> posledniPrepisy() {
    return popover([](UkazkovaKnihovna& k) { naplnKnihovnu(k, 8); });
}

std::unique_ptr<Scena> nahravaniSUpozornenim() {
    return popover([](UkazkovaKnihovna& k) {
        naplnKnihovnu(k, 8);
        nahravej(754, QStringLiteral("Zoom"));
        AppStav::shared().setUpozorneni(AppStav::zpravaTicho);
    });
}

std::unique_ptr<Scena> zpracovaniSChybou() {
    return popover([](UkazkovaKnihovna& k) {
        naplnKnihovnu(k, 8);
        Seance bezi;
        bezi.zacatek = Hodiny::tedUtc().addSecs(-3600);
        bezi.id = bezi.zacatek.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        bezi.zdroj = QStringLiteral("mac");
        bezi.aplikace = QStringLiteral("Google Meet");
        bezi.stav = StavSeance::zpracovava;
        bezi.krok = QStringLiteral("Přepisuji Já…");
        bezi.postup = 0.375;
        AppStav::shared().setZpracovavane({bezi, chybnyImport()});
    });
}

// A hovered recent row, a failed recording, the model downloading, and the
// footer with the wizard to finish and an update found.
std::unique_ptr<Scena> radkyModelPaticka() {
    return popover(
        [](UkazkovaKnihovna& k) {
            naplnKnihovnu(k, 8);
            LiNahledVolby::najetyRadek = Knihovna::shared().prepisy()[1].id;
            LiNahledVolby::dokoncitNastaveni = true;
            AppStav::shared().setDostupnaAktualizace(QStringLiteral("1.4.2"));
            AppStav::shared().setZpracovavane({chybnyImport()});
        },
        {SouhrnModelu{{F::stahuje, {}}, 71'875'000, 575'000'000, 4'200'000.0}, true});
}

// The download waits for the user; recording is possible meanwhile.
std::unique_ptr<Scena> modelPozastaveny() {
    return popover(
        [](UkazkovaKnihovna& k) {
            naplnKnihovnu(k, 8);
            nahravej(92, QStringLiteral("Zoom"));
        },
        {SouhrnModelu{{F::pozastaveno, {}}, 312'000'000, 575'000'000, std::nullopt}});
}

std::unique_ptr<Scena> modelChyba() {
    return popover(
        [](UkazkovaKnihovna& k) { naplnKnihovnu(k, 3); },
        {SouhrnModelu{{F::chyba, ChybaModelu::server(503)}, 0, 575'000'000, std::nullopt}});
}

std::unique_ptr<Scena> modelBezPripojeni() {
    return popover(
        [](UkazkovaKnihovna& k) { naplnKnihovnu(k, 3); },
        {SouhrnModelu{{F::chyba, ChybaModelu::bezPripojeni()}, 0, 575'000'000, std::nullopt}});
}

}  // namespace

QList<Nahled> nahledyPopoveru() {
    const QString p = QStringLiteral("popover");
    return {
        {p, QStringLiteral("prazdna-knihovna"), prazdnaKnihovna},
        {p, QStringLiteral("posledni-prepisy"), posledniPrepisy},
        {p, QStringLiteral("nahravani-s-upozornenim"), nahravaniSUpozornenim},
        {p, QStringLiteral("zpracovani-s-chybou"), zpracovaniSChybou},
        {p, QStringLiteral("radky-model-paticka"), radkyModelPaticka},
        {p, QStringLiteral("model-pozastaveny"), modelPozastaveny},
        {p, QStringLiteral("model-chyba"), modelChyba},
        {p, QStringLiteral("model-bez-pripojeni"), modelBezPripojeni},
    };
}

}  // namespace kvelo
