/*
 * Builds the preview scenes of the first-run guide. Each builder prepares a PruvodceNahledu with
 * the wanted permissions or choices, gets a model from it, and drives that model into the state to
 * be shown. scena() then joins the step's view with the footer and keeps the model alive beside
 * them. ovladace() needs no model and lays the controls out side by side. nahledyPruvodce() lists
 * the scenes by name and state, each with a function that builds it on demand.
 */
#include "PruvodceNahledu.h"
#include "Snimky.h"

#include "ui/pruvodce/PruvodceKrokMikrofon.h"
#include "ui/pruvodce/PruvodceKrokPravidla.h"
#include "ui/pruvodce/PruvodceKrokVitej.h"
#include "ui/pruvodce/PruvodceKrokZvuk.h"
#include "ui/pruvodce/PruvodceOdkaz.h"
#include "ui/pruvodce/PruvodcePatickaView.h"
#include "ui/pruvodce/PruvodcePoznamka.h"
#include "ui/pruvodce/PruvodcePrepinac.h"
#include "ui/pruvodce/PruvodcePruhPostupu.h"
#include "ui/pruvodce/PruvodceStav.h"
#include "ui/pruvodce/PruvodceTlacitkoView.h"
#include "ui/pruvodce/PruvodceUkazatel.h"
#include "ui/pruvodce/PruvodceVolba.h"
#include "ui/pruvodce/PruvodceVzhled.h"
#include "ui/pruvodce/PruvodceZaskrtavatko.h"
#include "ui/pruvodceokno/PruvodceKrokView.h"

#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kvelo {

namespace {

using P = PruvodcePovoleni;
using K = PruvodceKrok;

// The guide's content column as the window shows it: the step inside its
// insets on the window's colour, the footer under it.
class Sloupec : public QWidget {
public:
    // The right inset serves on the left too, so the column is symmetrical.
    Sloupec() {
        auto* sloupec = new QVBoxLayout(this);
        sloupec->setContentsMargins(PruvodceMiry::obsahVpravo, PruvodceMiry::obsahNahore,
                                    PruvodceMiry::obsahVpravo, PruvodceMiry::obsahDole);
        sloupec->setSpacing(0);
    }
    // The cast relies on the delegated constructor having installed a QVBoxLayout. The step gets
    // the stretch, so it takes the spare height and the footer stays at the bottom. Adding the
    // step to the layout makes this widget its parent and owner.
    Sloupec(QWidget* krok, PruvodceModel& model, K k) : Sloupec() {
        layout()->addWidget(krok);
        static_cast<QVBoxLayout*>(layout())->setStretch(0, 1);
        layout()->addWidget(new PruvodcePatickaView(model, k));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The palette is looked up at each painting, for this widget, and not stored when the
        // column is made.
        QPainter(this).fillRect(rect(), PruvodceBarvy::pro(*this).okno);
    }
};

std::unique_ptr<Scena> scena(std::shared_ptr<PruvodceModel> model, K krok, QWidget* obsah) {
    auto s = std::make_unique<Scena>();
    // The step and the footer are given the model by reference, so the scene must hold it for as
    // long as they exist.
    s->drzi.push_back(model);
    s->pohled = std::make_unique<Sloupec>(obsah, *model, krok);
    s->velikost = PruvodceKrokView::velikost;
    return s;
}

std::unique_ptr<Scena> vitej() {
    auto model = PruvodceNahledu().model(K::vitej);
    return scena(model, K::vitej, new PruvodceKrokVitej);
}

// The microphone's name is set before the model is made. An empty name stands for a computer
// without an input, which is a separate state from a refused permission.
std::unique_ptr<Scena> mikrofon(P stav, bool cekaNaNastaveni = false,
                                const QString& nazev = QStringLiteral("Vestavěný mikrofon")) {
    PruvodceNahledu n(stav);
    n.opravneni->nazev = nazev;
    auto model = n.model(K::mikrofon);
    if (cekaNaNastaveni) {
        // The waiting state is reached through the same action as the step's own button, so the
        // preview shows what the model itself makes of it.
        model->proved(PruvodceAkce::otevritNastaveni(PruvodceOpravneni::mikrofon));
    }
    return scena(model, K::mikrofon, new PruvodceKrokMikrofon(*model));
}

// The computer-sound step: the check runs once when `kontrola` is given
// (none: it does not start) and ends as `vysledek` says (none: it runs on).
// The microphone's own state is read again afterwards.
struct Zvuk {
    P zvuk = P::nezjisteno;
    P mikrofon = P::povoleno;
    bool kontrola = false;
    std::optional<bool> vysledek;
    P mikrofonPotom = P::povoleno;
};

// The order matters. The result is put in place before the check starts, the microphone's later
// state is set only after it, and obnovPovoleni() then makes the model read that state. This is
// how a check can end in silence and the microphone turn out to be missing afterwards.
std::unique_ptr<Scena> zvuk(const Zvuk& z) {
    PruvodceNahledu n(z.mikrofon, z.zvuk);
    n.opravneni->kontrola = z.vysledek;
    auto model = n.model(K::zvukOstatnich);
    if (z.kontrola) {
        model->spustKontrolu();
    }
    // Set on each path, even without a check, so the default mikrofonPotom replaces whatever
    // z.mikrofon said.
    n.opravneni->mikrofon = z.mikrofonPotom;
    model->obnovPovoleni();
    return scena(model, K::zvukOstatnich, new PruvodceKrokZvuk(*model));
}

std::unique_ptr<Scena> pravidla(RezimDetekce rezim, bool potvrzeno = false,
                                PruvodceVeta::Jazyk jazyk = PruvodceVeta::Jazyk::cs,
                                bool zkopirovano = false) {
    PruvodceNahledu n;
    // The stored choices are loaded, changed in two fields and written back, which leaves the
    // others as they were. This comes before the model is made, so that it can start from them.
    VolbyPruvodce volby = n.sluzby.uloziste->nactiVolby();
    volby.rezim = rezim;
    volby.odpovednostPotvrzena = potvrzeno;
    n.sluzby.uloziste->uloz(volby);
    auto model = n.model(K::pravidla);
    if (zkopirovano) {
        // Copies the sentence in the same language the step is opened with, so the copied mark
        // belongs to the text on show.
        model->kopiruj(PruvodceVeta::text(jazyk));
    }
    return scena(model, K::pravidla, new PruvodceKrokPravidla(*model, jazyk));
}

// The guide's blocks and controls in their states side by side: push
// buttons at rest, pressed and disabled, choice cards, links, marks, status
// rows, notes, meters and progress bars.
std::unique_ptr<Scena> ovladace() {
    using Styl = PruvodceTlacitko::Styl;
    // The column is used without a step and a footer, for its insets and background; its layout is
    // filled by hand below.
    auto arch = std::make_unique<Sloupec>();
    auto* mrizka = new QGridLayout;
    mrizka->setHorizontalSpacing(12);
    mrizka->setVerticalSpacing(12);
    // The button is made without a parent. It gets one when the grid that holds it is added to the
    // column's layout.
    const auto tlacitko = [](const QString& titulek, Styl styl, bool stisknuto, bool povoleno) {
        auto* t = new PruvodceTlacitkoView(titulek, styl);
        t->setDown(stisknuto);
        t->setEnabled(povoleno);
        return t;
    };
    int radek = 0;
    for (const auto& [titulek, styl] :
         {std::pair{QStringLiteral("Pokračovat"), Styl::hlavni},
          std::pair{QStringLiteral("Zpět"), Styl::vedlejsi},
          std::pair{QStringLiteral("Zastavit a\u00A0přepsat"), Styl::zastavit}}) {
        // The three columns are rest, pressed and disabled, with one row for each style.
        mrizka->addWidget(tlacitko(titulek, styl, false, true), radek, 0);
        mrizka->addWidget(tlacitko(titulek, styl, true, true), radek, 1);
        mrizka->addWidget(tlacitko(titulek, styl, false, false), radek, 2);
        ++radek;
    }
    // The plain card goes to column 0 and the chosen one to column 1. The row is not advanced
    // here, because the pressed card below fills column 2 and moves on.
    for (const bool vybrano : {false, true}) {
        auto* volba = new PruvodceVolba;
        auto* obsah = new QVBoxLayout(volba);
        obsah->setContentsMargins(12, 8, 12, 8);
        obsah->addWidget(
            new PruvodceSazba(vybrano ? QStringLiteral("Vybraná karta") : QStringLiteral("Karta"),
                              LiPismo::pismo(13), &PruvodceBarvy::t1));
        volba->nastavVybrano(vybrano);
        mrizka->addWidget(volba, radek, vybrano ? 1 : 0);
    }
    auto* stisknuta = new PruvodceVolba;
    auto* obsah = new QVBoxLayout(stisknuta);
    obsah->setContentsMargins(12, 8, 12, 8);
    obsah->addWidget(
        new PruvodceSazba(QStringLiteral("Stisknutá"), LiPismo::pismo(13), &PruvodceBarvy::t1));
    stisknuta->setDown(true);
    mrizka->addWidget(stisknuta, radek++, 2);
    mrizka->addWidget(new PruvodceOdkaz(QStringLiteral("Přeskočit")), radek, 0);
    mrizka->addWidget(new PruvodceOdkaz(QStringLiteral("Zkusit znovu"), true), radek, 1);
    auto* stisknutyOdkaz = new PruvodceOdkaz(QStringLiteral("Stisknutý"), true);
    stisknutyOdkaz->setDown(true);
    mrizka->addWidget(stisknutyOdkaz, radek++, 2);
    // Gives three states from one index: unchecked, checked, and checked but disabled.
    for (int i = 0; i < 3; ++i) {
        auto* box = new PruvodceZaskrtavatko(QStringLiteral("Zaškrtávátko"));
        box->setChecked(i > 0);
        box->setEnabled(i < 2);
        mrizka->addWidget(box, radek, i);
    }
    ++radek;
    mrizka->addWidget(
        new PruvodceStav(QStringLiteral("Povoleno"), PruvodceStav::Druh::ok(&PruvodceBarvy::ja)),
        radek, 0);
    mrizka->addWidget(
        new PruvodceStav(QStringLiteral("Neslyším nic"), PruvodceStav::Druh::problem()), radek, 1);
    mrizka->addWidget(new PruvodceStav(QStringLiteral("Čeká"), PruvodceStav::Druh::neutralni()),
                      radek++, 2);
    // Progress of 0, 0.5 and 1: empty, half and full.
    for (int i = 0; i < 3; ++i) {
        mrizka->addWidget(new PruvodcePruhPostupu(i * 0.5, 100), radek, i);
    }
    ++radek;
    // The cast holds because the default constructor of Sloupec installs a QVBoxLayout. Adding the
    // grid to it also gives the grid's widgets their parent.
    auto* sloupec = static_cast<QVBoxLayout*>(arch->layout());
    sloupec->addLayout(mrizka);
    sloupec->addSpacing(12);
    // The first option consists of two pieces of text, the second of them with a colour of its
    // own; the other option is a single piece.
    auto* prepinac = new PruvodcePrepinac(QStringLiteral("Režim"),
                                          {{{QStringLiteral("Jen nabídnout"), std::nullopt},
                                            {QStringLiteral("  doporučeno"), &PruvodceBarvy::t3}},
                                           {{QStringLiteral("Vypnuto"), std::nullopt}}});
    prepinac->nastavVyber(0);
    sloupec->addWidget(prepinac);
    sloupec->addSpacing(12);
    sloupec->addWidget(
        new PruvodcePoznamka(QStringLiteral("info.circle"), QStringLiteral("Obyčejná poznámka.")));
    sloupec->addSpacing(8);
    sloupec->addWidget(new PruvodcePoznamka(QStringLiteral("exclamationmark.triangle"),
                                            QStringLiteral("Varování."), true));
    sloupec->addSpacing(8);
    // The same levels twice, active and inactive, so the two differ in nothing but that state.
    for (const bool aktivni : {true, false}) {
        sloupec->addWidget(
            new PruvodceUkazatel(urovneNahledu(), &PruvodceBarvy::ostatni, 24, aktivni));
    }
    // Takes up the height left over, so the controls keep their own sizes at the top of the sheet.
    sloupec->addStretch(1);
    auto s = std::make_unique<Scena>();
    s->pohled = std::move(arch);
    // A sheet, wider than the step column, so that three stop buttons fit.
    s->velikost = QSize(600, 560);
    return s;
}

}  // namespace

// An entry is a name, a state and a builder, and several entries share a name, so the state tells
// them apart. The lambdas capture nothing, and no widget is made until one is called.
QList<Nahled> nahledyPruvodce() {
    const QString m = QStringLiteral("pruvodce-mikrofon");
    const QString z = QStringLiteral("pruvodce-zvuk");
    const QString r = QStringLiteral("pruvodce-pravidla");
    using R = RezimDetekce;
    return {
        {QStringLiteral("pruvodce-ovladace"), {}, ovladace},
        {QStringLiteral("pruvodce-vitej"), {}, vitej},
        {m, QStringLiteral("nezjisteno"), [] { return mikrofon(P::nezjisteno); }},
        {m, QStringLiteral("povoleno"), [] { return mikrofon(P::povoleno); }},
        {m, QStringLiteral("zamitnuto"), [] { return mikrofon(P::zamitnuto, true); }},
        {m, QStringLiteral("bez-vstupu"), [] { return mikrofon(P::povoleno, false, {}); }},
        {z, QStringLiteral("nezjisteno"), [] { return zvuk({}); }},
        {z, QStringLiteral("kontroluje"),
         [] { return zvuk({.kontrola = true, .vysledek = std::nullopt}); }},
        {z, QStringLiteral("slysi"), [] { return zvuk({.kontrola = true, .vysledek = true}); }},
        {z, QStringLiteral("ticho"), [] { return zvuk({.kontrola = true, .vysledek = false}); }},
        {z, QStringLiteral("ticho-bez-mikrofonu"),
         [] {
             // The microphone is allowed while the check runs and undetermined afterwards, which
             // sets this state apart from plain silence.
             return zvuk({.kontrola = true, .vysledek = false, .mikrofonPotom = P::nezjisteno});
         }},
        {z, QStringLiteral("zamitnuto"), [] { return zvuk({.zvuk = P::zamitnuto}); }},
        {z, QStringLiteral("bez-mikrofonu"),
         [] {
             // Both microphone fields have to be given. With mikrofonPotom left at its default,
             // the refresh in zvuk() would show the microphone as allowed again.
             return zvuk(
                 {.zvuk = P::povoleno, .mikrofon = P::nezjisteno, .mikrofonPotom = P::nezjisteno});
         }},
        {r, QStringLiteral("zeptat"), [] { return pravidla(R::zeptat); }},
        {r, QStringLiteral("odpocet"),
         [] { return pravidla(R::odpocet, true, PruvodceVeta::Jazyk::en, true); }},
        {r, QStringLiteral("automaticky"), [] { return pravidla(R::automaticky, true); }},
        {r, QStringLiteral("vypnuto"), [] { return pravidla(R::vypnuto); }},
    };
}

}  // namespace kvelo
