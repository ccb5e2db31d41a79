/*
 * Builds the scenes of the transcript's detail, each over a sample library and model of its own,
 * so no scene sees another's search or playback. A scene function makes a `Detail`, saves a
 * transcript into its library, sets the model and finishes with `ukaz`, which builds the view and
 * gives the scene away. What has to wait until the view is shown, such as focus or the find bar,
 * goes into `poZobrazeni`.
 */
#include "Nahled.h"

#include "app/knihovna/KnihovnaModel.h"
#include "snimky/ukazky/UkazkovaKnihovna.h"
#include "ui/library/KNCteni.h"
#include "ui/library/KNDetailPrepisu.h"

namespace kvelo {

namespace {

// The transcript's detail over a window state of its own, in a sample
// library that holds it.
struct Detail {
    // The order of these members matters: they are initialised from the top, and `model` is made
    // from `knihovna`.
    std::unique_ptr<Scena> scena = std::make_unique<Scena>();
    std::shared_ptr<UkazkovaKnihovna> knihovna = std::make_shared<UkazkovaKnihovna>();
    std::shared_ptr<KnihovnaModel> model = knihovna->modelKnihovny();
    KNDetailPrepisu* pohled = nullptr;

    Detail() {
        // The scene drops these newest first, so the model is let go before the library it came
        // from. They have to be held here because `Detail` itself ends when the scene function
        // returns.
        scena->drzi.push_back(knihovna);
        scena->drzi.push_back(model);
    }

    // Can be called once for each `Detail`: the scene is moved out at the end and `scena` is null
    // afterwards. The view takes the model by reference, which `drzi` keeps alive.
    std::unique_ptr<Scena> ukaz(const Prepis& p, QSize velikost) {
        auto d = std::make_unique<KNDetailPrepisu>(p, *model, nullptr);
        // A plain pointer is enough for the callback, as the scene owns both the view and the
        // callback.
        pohled = d.get();
        // The reading page has the focus, as after a click into it.
        scena->poZobrazeni = [d = pohled] { d->cteni()->setFocus(); };
        scena->pohled = std::move(d);
        scena->velikost = velikost;
        // The mark of the paragraph being heard fades in.
        scena->usazeniMs = 350;
        return std::move(scena);
    }
};

// A call of two speakers about a budget.
Prepis dvaMluvci(UkazkovaKnihovna& k) {
    const QString ja = QStringLiteral("Já"), ostatni = QStringLiteral("Ostatní");
    Prepis p = UkazkovaKnihovna::novy(
        QStringLiteral("Rozhovor s\u00A0klientem o\u00A0rozpočtu"), QString(), 7200, 1712,
        {{ja, QStringLiteral("Dobrý den, slyšíme se? Dneska bych rád prošel rozpočet na příští "
                             "čtvrtletí.")},
         {ostatni,
          QStringLiteral("Slyšíme. K\u00A0rozpočtu máme dvě připomínky, obě se týkají dopravy.")},
         {ostatni,
          QStringLiteral("Doprava zdražila zhruba o\u00A0desetinu a\u00A0sklad v\u00A0Ostravě je "
                         "plný.")},
         {ja,
          QStringLiteral("Rozumím. Rozpočet tedy snížíme o\u00A0pětinu a\u00A0dodávku rozdělíme na "
                         "dvě části.")},
         {ostatni, QStringLiteral("To by šlo. Pošlete nám prosím upravený rozpočet do pátku?")},
         {ja, QStringLiteral("Ano, rozpočet pošlu do čtvrtka, ať máte čas se na něj "
                             "podívat.")}});
    p.aplikace = QStringLiteral("Google Meet");
    p.popis =
        QStringLiteral("Klient chce snížit rozpočet o\u00A0pětinu a\u00A0posunout termín dodávky.");
    // Callers go on with the transcript that `uloz` returns, and take the id for playback from it.
    return k.uloz(p);
}

// Two speakers, the second paragraph being heard, the list's search
// highlighted.
std::unique_ptr<Scena> dvaMluvciSHledanim(QSize velikost) {
    Detail d;
    const Prepis p = dvaMluvci(*d.knihovna);
    // Playback and search are set on the model before the view exists, so the view is built over a
    // state that is already complete.
    d.model->prehravac().nastavSimulaci(p.id, p.delka, 31);
    d.model->nastavHledani(QStringLiteral("rozpočet"));
    return d.ukaz(p, velikost);
}

std::unique_ptr<Scena> siroky() {
    return dvaMluvciSHledanim({980, 760});
}

std::unique_ptr<Scena> uzky() {
    return dvaMluvciSHledanim({560, 760});
}

// The find bar with the current match on the fourth paragraph.
std::unique_ptr<Scena> hledaniVPrepisu() {
    std::unique_ptr<Scena> scena = siroky();
    // The cast holds because `ukaz` always puts a `KNDetailPrepisu` into `pohled`.
    auto* d = static_cast<KNDetailPrepisu*>(scena->pohled.get());
    // This replaces the callback set by `ukaz`, so the focus has to be given again here, before
    // the find bar opens.
    scena->poZobrazeni = [d] {
        d->cteni()->setFocus();
        d->otevriHledani();
        for (int i = 0; i < 2; ++i) {
            // The number of matches is read from the view at each step, after the bar has been
            // opened.
            d->posunShodu(1, static_cast<int>(d->seznamShod().size()));
        }
    };
    return scena;
}

// A one-hour call as a newcomer opens it: three speakers, a paragraph or
// two a minute.
std::unique_ptr<Scena> hodina() {
    const QStringList vety = {
        QStringLiteral("Začneme rozpočtem na příští čtvrtletí."),
        QStringLiteral("Dodávka do skladu v\u00A0Ostravě má zpoždění asi týden."),
        QStringLiteral("Školení nových kolegů proběhne ve středu odpoledne."),
        QStringLiteral("Cena dopravy se od ledna zvedla zhruba o\u00A0desetinu."),
        QStringLiteral("Navrhuji rozdělit dodávku na dvě části."),
        QStringLiteral("Ještě to proberu s\u00A0vedením a\u00A0dám vědět do pátku."),
        QStringLiteral("Fakturu pošleme až po převzetí celé zakázky."),
        QStringLiteral("Máme k\u00A0tomu nějaká čísla z\u00A0minulého roku?"),
    };
    const QStringList lide = {QStringLiteral("Já"), QStringLiteral("Ostatní"),
                              QStringLiteral("Petr Dvořák")};
    QList<Odstavec> odstavce;
    // Paragraphs start 44 seconds apart from second 5, so the last, with `i` at 79, starts at 3481
    // and still fits into the 3600 given below.
    for (int i = 0; i < 80; ++i) {
        QStringList text;
        // Gives one to four sentences, wrapping round the list. For `i` = 5 there are two, at 15 %
        // 8 = 7 and 16 % 8 = 0, so the last sentence is followed by the first.
        for (int v = 0; v <= i % 4; ++v) {
            text.append(vety[(i * 3 + v) % vety.size()]);
        }
        // The whole-number division makes the turns uneven: for `i` from 0 to 5 the speakers are
        // 0, 2, 1, 1, 0, 2, so one of them sometimes has two paragraphs in a row.
        odstavce.append(
            {i, 5.0 + i * 44.0, lide[(i * 7 / 3) % lide.size()], text.join(QLatin1Char(' '))});
    }
    Detail d;
    Prepis p = UkazkovaKnihovna::novy(
        QStringLiteral("Porada s\u00A0dodavatelem o\u00A0rozpočtu a\u00A0termínech dodávek"),
        QString(), 86400, 3600);
    p.aplikace = QStringLiteral("Google Meet");
    p.popis = QStringLiteral(
        "Rozpočet na příští čtvrtletí, zpožděná dodávka do skladu v\u00A0Ostravě "
        "a\u00A0školení nových kolegů.");
    p.mluvci = {QStringLiteral("Já"), QStringLiteral("Ostatní")};
    // `novy` got no paragraphs here, so the body is made from the list built above.
    p.telo = telo(odstavce);
    return d.ukaz(d.knihovna->uloz(p), {1100, 820});
}

}  // namespace

// Entries hold the functions themselves, so no library is made until `vyrob` is called, and each
// call builds a fresh one.
QList<Nahled> nahledyDetailu() {
    const QString d = QStringLiteral("detail");
    return {
        {d, QStringLiteral("dva-mluvci"), siroky},
        {d, QStringLiteral("hledani"), hledaniVPrepisu},
        {d, QStringLiteral("uzky"), uzky},
        {d, QStringLiteral("hodina"), hodina},
    };
}

}  // namespace kvelo
