/*
 * Builds preview scenes of the guide's steps, one factory function for each entry in the list that
 * nahledyPruvodce() returns. A factory first puts the wanted permissions or stored choices in
 * place, then makes the model from them, drives it into the state to be shown, and only then
 * builds the step's widget. The factories end in scena(), which joins the step and the footer in
 * one column and lets the scene keep the model alive. Nothing is built until a factory is called,
 * so each call starts from a model of its own.
 */
#include "Nahled.h"
#include "PruvodceNahledu.h"

#include "ui/pruvodce/PruvodceKrokMikrofon.h"
#include "ui/pruvodce/PruvodceKrokPravidla.h"
#include "ui/pruvodce/PruvodceKrokVitej.h"
#include "ui/pruvodce/PruvodceKrokZvuk.h"
#include "ui/pruvodce/PruvodcePatickaView.h"
#include "ui/pruvodce/PruvodceVzhled.h"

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
    // Adding a widget to this layout also makes the column its parent, so the column owns both the
    // step passed in and the footer made here.
    Sloupec(QWidget* krok, PruvodceModel& model, K k) {
        auto* sloupec = new QVBoxLayout(this);
        // One inset serves left and right, so the step has equal margins at its sides.
        sloupec->setContentsMargins(PruvodceMiry::obsahVpravo, PruvodceMiry::obsahNahore,
                                    PruvodceMiry::obsahVpravo, PruvodceMiry::obsahDole);
        sloupec->setSpacing(0);
        // The stretch factor hands the step the spare height, which keeps the footer at the
        // bottom.
        sloupec->addWidget(krok, 1);
        sloupec->addWidget(new PruvodcePatickaView(model, k));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The colour is looked up at each paint, so a palette given to the column after it was
        // built still counts.
        QPainter(this).fillRect(rect(), PruvodceBarvy::pro(*this).okno);
    }
};

std::unique_ptr<Scena> scena(std::shared_ptr<PruvodceModel> model, K krok, QWidget* obsah) {
    auto s = std::make_unique<Scena>();
    // The footer gets the model only as a reference, so the scene has to hold a share in it for as
    // long as the view is used.
    s->drzi.push_back(model);
    s->pohled = std::make_unique<Sloupec>(obsah, *model, krok);
    // A valid size makes the renderer resize the view to it; without one it would fit the view to
    // its contents.
    s->velikost =
        QSize(PruvodceMiry::okno.width() - PruvodceMiry::obsahX, PruvodceMiry::okno.height());
    return s;
}

std::unique_ptr<Scena> vitej() {
    auto model = PruvodceNahledu().model(K::vitej);
    return scena(model, K::vitej, new PruvodceKrokVitej);
}

std::unique_ptr<Scena> mikrofon(P stav, bool cekaNaNastaveni = false,
                                const QString& nazev = QStringLiteral("Vestavěný mikrofon")) {
    PruvodceNahledu n(stav);
    // Set before the model is made, so that the name is there from the model's first reading on.
    // The entry "bez-vstupu" passes an empty one.
    n.opravneni->nazev = nazev;
    auto model = n.model(K::mikrofon);
    if (cekaNaNastaveni) {
        // Done before the step is built, so the step finds the model already past this action.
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
    // Takes the place of `mikrofon` after the check was started, to show a microphone whose state
    // changed meanwhile.
    P mikrofonPotom = P::povoleno;
};

// The order of steps matters here. The result has to be in place before the check starts, and the
// microphone's later state has to be set after that but before obnovPovoleni() reads it. In
// "ticho-bez-mikrofonu" the microphone starts as `povoleno`, the check is given false, and the
// refresh then finds `nezjisteno`.
std::unique_ptr<Scena> zvuk(const Zvuk& z) {
    PruvodceNahledu n(z.mikrofon, z.zvuk);
    n.opravneni->kontrola = z.vysledek;
    auto model = n.model(K::zvukOstatnich);
    if (z.kontrola) {
        model->spustKontrolu();
    }
    n.opravneni->mikrofon = z.mikrofonPotom;
    model->obnovPovoleni();
    return scena(model, K::zvukOstatnich, new PruvodceKrokZvuk(*model));
}

std::unique_ptr<Scena> pravidla(PruvodceRezim rezim, bool potvrzeno = false,
                                PruvodceVeta::Jazyk jazyk = PruvodceVeta::Jazyk::cs,
                                bool zkopirovano = false) {
    PruvodceNahledu n;
    // The stored choices are read first and written back whole, so that just the mode and the
    // confirmation differ from what the storage held. This comes before the model is made, which
    // then starts from them.
    VolbyPruvodce volby = n.sluzby.uloziste->nactiVolby();
    volby.rezim = rezim;
    volby.odpovednostPotvrzena = potvrzeno;
    n.sluzby.uloziste->uloz(volby);
    auto model = n.model(K::pravidla);
    if (zkopirovano) {
        // The copied sentence is in the language the step is opened with below, so the two agree.
        model->kopiruj(PruvodceVeta::text(jazyk));
    }
    return scena(model, K::pravidla, new PruvodceKrokPravidla(*model, jazyk));
}

}  // namespace

// Screen and state together make the file name, so no two rows may share both, or the later
// picture would overwrite the earlier one.
QList<Nahled> nahledyPruvodce() {
    const QString m = QStringLiteral("pruvodce-mikrofon");
    const QString z = QStringLiteral("pruvodce-zvuk");
    const QString r = QStringLiteral("pruvodce-pravidla");
    using R = PruvodceRezim;
    return {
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
             return zvuk({.kontrola = true, .vysledek = false, .mikrofonPotom = P::nezjisteno});
         }},
        {z, QStringLiteral("zamitnuto"), [] { return zvuk({.zvuk = P::zamitnuto}); }},
        {z, QStringLiteral("bez-mikrofonu"),
         [] {
             // Both microphone fields are needed: with `mikrofonPotom` left at its default, the
             // refresh in zvuk() would find the microphone granted again.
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
