/*
 * Shows the closing step and rebuilds its changing parts whenever the model's state looks
 * different. obnov asks podobaKrokuHotovo for a value that describes the step, compares it with
 * the one last shown, and calls postav only on a difference. postav empties two layouts, the one
 * above the launch-at-login checkbox and the one below it, and fills them again; the heading and
 * the checkbox live as long as the step. Clicks go straight to the model, and the step redraws
 * only when the model's change signal arrives.
 */
#include "ui/pruvodce/PruvodceKrokHotovo.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceCara.h"
#include "ui/pruvodce/PruvodceCastiKroku.h"
#include "ui/pruvodce/PruvodceJazykPrepisu.h"
#include "ui/pruvodce/PruvodceKarta.h"
#include "ui/pruvodce/PruvodceNadpis.h"
#include "ui/pruvodce/PruvodceOdkaz.h"
#include "ui/pruvodce/PruvodcePoznamka.h"
#include "ui/pruvodce/PruvodcePrikaz.h"
#include "ui/pruvodce/PruvodceRadekTextu.h"
#include "ui/pruvodce/PruvodceStav.h"
#include "ui/pruvodce/PruvodceVyprazdni.h"
#include "ui/pruvodce/PruvodceZaskrtavatko.h"
#include "ui/pruvodce/PruvodceZnak.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kvelo {

namespace {

using P = PruvodcePovoleni;

// A divider of the card, indented past the rows' icons and ending where
// the rows' controls end, clear of the card's border.
QWidget* cara() {
    return pruvodceOdsazeni(new PruvodceCara, PruvodceMiry::Hotovo::odsazeniCary,
                            PruvodceMiry::Hotovo::okrajRadku);
}

// The right inset of a row that ends with `akce`, so that what shows of it
// (a link's text, the menu's frame, the badge) ends `okraj` in from the
// row's right edge, as every other control of the step does.
int vpravo(const QWidget* akce, int okraj) {
    // A link has padding around its text, so the inset is smaller by that padding and the text
    // itself ends on the edge. A row without a control passes null, which the cast turns into
    // null, and gets the full inset.
    return qobject_cast<const PruvodceOdkaz*>(akce) ? okraj - PruvodceMiry::okrajOdkazu : okraj;
}

// What a missing step's row says.
QString vetaChybejiciho(const PodobaKrokuHotovo& p, PruvodceKrok krok) {
    // A sound server that does not run outranks the step: the sentence is then the same whichever
    // step is asked about.
    if (p.serverNebezi) {
        return PruvodceText::hotovoServerNebezi();
    }
    return krok == PruvodceKrok::mikrofon ? PruvodceText::hotovoChybiMikrofon()
                                          : PruvodceText::hotovoChybiZvuk();
}

// The note of a model not ready yet; it offers recording meanwhile only
// where a sound server runs.
QString poznamkaModelu(const PodobaKrokuHotovo& p) {
    if (p.serverNebezi) {
        return p.modelSeStahuje ? PruvodceText::hotovoModelBezServeru()
                                : PruvodceText::hotovoModelCekaBezServeru();
    }
    return p.modelSeStahuje ? PruvodceText::hotovoModel() : PruvodceText::hotovoModelCeka();
}

}  // namespace

PruvodceKrokHotovo::PruvodceKrokHotovo(PruvodceModel& model, QWidget* rodic)
    : QWidget(rodic),
      model_(&model),
      nadpis_(new PruvodceNadpis(PruvodceText::hotovoNadpis(), model.popisHotovo())),
      horni_(new QVBoxLayout),
      spousteni_(new PruvodceZaskrtavatko(PruvodceText::spoustetPoPrihlaseni())),
      poznamky_(new QVBoxLayout) {
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(0);
    sloupec->addWidget(nadpis_);
    horni_->setSpacing(0);
    sloupec->addLayout(horni_);
    // The crash-report row is not offered (PruvodceFunkce::hlaseniOPadech).
    sloupec->addWidget(spousteni_);
    sloupec->addLayout(poznamky_);
    sloupec->addStretch(1);

    // Copies the choices, changes the one field and hands them all back, so the other answers stay
    // as they are. The comparison keeps a toggle that matches the model from being sent to it.
    connect(spousteni_, &QCheckBox::toggled, this, [this](bool zapnuto) {
        if (model_ && model_->volby().spoustetPoPrihlaseni != zapnuto) {
            VolbyPruvodce volby = model_->volby();
            volby.spoustetPoPrihlaseni = zapnuto;
            model_->nastavVolby(volby);
        }
    });
    connect(&model, &PruvodceModel::zmena, this, &PruvodceKrokHotovo::obnov);
    // The signal reports later changes only; the present state is fetched here, so the step is
    // complete when the constructor returns.
    obnov();
}

// Brings the step in line with the model. The checkbox is set on each call, before the comparison,
// while the rest is rebuilt only if its description changed; this spares the widgets, and the
// focus they may hold, when a change concerns something else.
void PruvodceKrokHotovo::obnov() {
    if (!model_) {
        return;
    }
    {
        // setChecked would emit toggled and run the handler that writes to the model; here the
        // value comes from the model, so the signal is held back until the end of the block.
        const QSignalBlocker ticho(spousteni_);
        spousteni_->setChecked(model_->volby().spoustetPoPrihlaseni);
    }
    PodobaKrokuHotovo p = podobaKrokuHotovo(*model_);
    // podoba_ is empty before the first build, and an empty optional equals no value, so the first
    // call always builds.
    if (p == podoba_) {
        return;
    }
    postav(p);
    // Moved only after postav has read it; the other order would build from an emptied value.
    podoba_ = std::move(p);
}

// Rebuilds what stands above and below the checkbox from p. Called by obnov alone, which has
// already made sure that the model exists.
void PruvodceKrokHotovo::postav(const PodobaKrokuHotovo& p) {
    // The description breaks its line where the text says so.
    nadpis_->popis().nastavText(QString(p.popis).replace(QLatin1Char('\n'), QChar::LineSeparator));
    // Both layouts are filled from scratch below, so without this the old rows would stay beside
    // the new ones.
    pruvodceVyprazdni(*horni_);
    pruvodceVyprazdni(*poznamky_);
    // Compact mode also stands its blocks closer, so that the missing rows
    // and the model's note fit the window with the rest.
    const int odstup = p.kompaktni() ? PruvodceMiry::Hotovo::kolemKartyKompaktne
                                     : PruvodceMiry::Hotovo::kolemKarty;
    // The server is tested on its own as well, so its row appears even when the list of missing
    // steps is empty. With both tracks missing and no server there is one row, not two.
    if (!p.chybejici.isEmpty() || p.serverNebezi) {
        horni_->addSpacing(PruvodceMiry::Hotovo::predChybejicimi);
        auto* chybi = new QVBoxLayout;
        chybi->setSpacing(PruvodceMiry::Hotovo::mezeraChybejicich);
        // Without a sound server both tracks miss for that one reason, which
        // the microphone step checks again.
        const QList<PruvodceKrok> kroky =
            p.serverNebezi ? QList<PruvodceKrok>{PruvodceKrok::mikrofon} : p.chybejici;
        for (const PruvodceKrok krok : kroky) {
            auto* radek = new QHBoxLayout;
            radek->setSpacing(PruvodceMiry::Hotovo::mezeraChybejiciho);
            radek->addWidget(new PruvodcePoznamka(QStringLiteral("exclamationmark.triangle"),
                                                  vetaChybejiciho(p, krok), true),
                             1);
            auto* napravit = new PruvodceOdkaz(PruvodceText::hotovoNapravit(), true);
            // Two rows can carry links with the same text; the step's name tells them apart for a
            // screen reader.
            napravit->setAccessibleName(PruvodceText::hotovoNapravit() + QStringLiteral(": ") +
                                        nazev(krok));
            // The step number is captured by value, so each link leads to its own step after the
            // loop has moved on.
            connect(napravit, &QPushButton::clicked, this, [this, krok] {
                if (model_) {
                    model_->prejdi(krok);
                }
            });
            radek->addWidget(napravit, 0, Qt::AlignTop);
            // Its link ends on the card's controls' edge below.
            radek->setContentsMargins(0, 0, vpravo(napravit, PruvodceMiry::Hotovo::okrajRadku),
                                      0);
            chybi->addLayout(radek);
        }
        if (p.serverNebezi) {
            // The command to start the server, on a line of its own under the
            // note's text: beside the link the note is too narrow for it.
            auto* radek = new QHBoxLayout;
            // The left margin is the note's icon column plus the gap after it, which puts the
            // command under the note's text instead of under its icon.
            radek->setContentsMargins(PruvodceMiry::sloupecZnaku + PruvodceMiry::zaZnakem, 0, 0, 0);
            radek->addWidget(new PruvodcePrikaz(PruvodceText::prikazServeru()));
            radek->addStretch(1);
            chybi->addLayout(radek);
        }
        horni_->addLayout(chybi);
    }
    horni_->addSpacing(odstup);
    horni_->addWidget(karta(p));
    horni_->addSpacing(odstup);
    poznamky_->setContentsMargins(0,
                                  p.kompaktni() ? PruvodceMiry::Hotovo::predPoznamkamiKompaktne
                                                : PruvodceMiry::Hotovo::predPoznamkami,
                                  0, 0);
    poznamky_->setSpacing(p.kompaktni() ? PruvodceMiry::Hotovo::mezeraPoznamekKompaktne
                                        : PruvodceMiry::Hotovo::mezeraPoznamek);

    // This note goes away once the model is ready; the one about the icon below is added in either
    // case.
    if (!p.modelPripraven) {
        poznamky_->addWidget(
            new PruvodcePoznamka(QStringLiteral("arrow.down.circle"), poznamkaModelu(p)));
    }
    poznamky_->addWidget(
        new PruvodcePoznamka(QStringLiteral("menubar.rectangle"), model_->poznamkaOIkone()));
}

// Builds the settings card row by row: folder, language, notifications, meetings in the browser. A
// row whose data is absent is left out together with its divider, which is why dividers are added
// in front of rows and not after them.
QWidget* PruvodceKrokHotovo::karta(const PodobaKrokuHotovo& p) {
    const bool kompaktni = p.kompaktni();
    auto* karta = new PruvodceKarta;
    karta->obsah().setContentsMargins(0, PruvodceMiry::Hotovo::okrajKarty, 0,
                                      PruvodceMiry::Hotovo::okrajKarty);
    // Makes a link that calls the given method of the model. The model is looked up at the click,
    // not when the link is made, so a click after the model is gone does nothing.
    const auto odkaz = [this](const QString& text, void (PruvodceModel::*akce)()) {
        auto* tlacitko = new PruvodceOdkaz(text, true);
        connect(tlacitko, &QPushButton::clicked, this, [this, akce] {
            if (model_) {
                (model_->*akce)();
            }
        });
        return tlacitko;
    };
    const auto povoleno = [] {
        return new PruvodceStav(PruvodceText::stavPovoleno(),
                                PruvodceStav::Druh::ok(&PruvodceBarvy::ja));
    };

    // Only the language row goes without a divider when it comes first.
    if (p.popisSlozky) {
        // When the folder cannot be changed the row gets null for its control and shows only the
        // name and the path description.
        karta->obsah().addWidget(radek(
            QStringLiteral("folder"), PruvodceText::hotovoRadekSlozka(), p.popisSlozky,
            p.slozkuJdeZmenit ? odkaz(PruvodceText::hotovoZmenit(), &PruvodceModel::zmenSlozku)
                              : nullptr,
            kompaktni));
    }
    if (const auto& jazyk = model_->jazykPrepisu()) {
        if (p.popisSlozky) {
            karta->obsah().addWidget(cara());
        }
        // No description is passed, so this row has a single line of text. If there is no function
        // to read the current language, the menu is given an empty string in its place.
        karta->obsah().addWidget(
            radek(QStringLiteral("character.bubble"), PruvodceText::hotovoJazyk(), std::nullopt,
                  new PruvodceJazykPrepisu(jazyk->moznosti, jazyk->cti ? jazyk->cti() : QString(),
                                           jazyk->zapis),
                  kompaktni));
    }
    // Without a value there is no notifications row at all, which differs from nezjisteno, where
    // the row offers a link.
    if (p.oznameni) {
        QWidget* akce = nullptr;
        switch (*p.oznameni) {
            case P::povoleno:
                akce = povoleno();
                break;
            case P::ceka:
                akce = new PruvodceStav(PruvodceText::stavCekaNaOdpoved(),
                                        PruvodceStav::Druh::neutralni());
                break;
            // Refused and not yet asked call the same method of the model; only the link's text
            // differs.
            case P::zamitnuto:
                akce = odkaz(PruvodceText::otevritNastaveni(), &PruvodceModel::povolOznameni);
                break;
            case P::nezjisteno:
                akce = odkaz(PruvodceText::hotovoPovolit(), &PruvodceModel::povolOznameni);
                break;
        }
        karta->obsah().addWidget(cara());
        karta->obsah().addWidget(radek(QStringLiteral("bell"), PruvodceText::hotovoRadekOznameni(),
                                       p.popisRadkuOznameni(), akce, kompaktni));
    }
    if (!p.prohlizece.isEmpty()) {
        QWidget* akce = nullptr;
        // Once no browser is left to permit, the row ends with a badge; until then it has a link,
        // whose text alone depends on an earlier refusal.
        if (!p.cteniKaretZbyva) {
            akce = povoleno();
        } else {
            auto* tlacitko = odkaz(p.cteniKaretZamitnuto ? PruvodceText::otevritNastaveni()
                                                         : PruvodceText::hotovoKartyPovolit(),
                                   &PruvodceModel::povolCteniKaret);
            // While a request is under way the link stays visible but cannot start a second one.
            tlacitko->setEnabled(!p.cteniKaretProbiha);
            akce = tlacitko;
        }
        karta->obsah().addWidget(cara());
        karta->obsah().addWidget(radek(QStringLiteral("safari"), PruvodceText::hotovoRadekKarty(),
                                       p.popisRadkuKaret(), akce, kompaktni));
    }
    return karta;
}

// Lays out one row: symbol, name with an optional description under it, and an optional control at
// the right. The row takes over akce by adding it to its layout, so the caller hands in a fresh
// widget or null.
QWidget* PruvodceKrokHotovo::radek(const QString& ikona, const QString& nazev,
                                   const std::optional<QString>& popis, QWidget* akce,
                                   bool kompaktni) {
    auto* radek = new QWidget;
    namespace Miry = PruvodceMiry::Hotovo;
    const int navic = kompaktni ? Miry::navicRadkuKompaktne : Miry::navicRadku;
    // The extra counts twice, above and below: a height of 40 with an extra of 4 would give 48. It
    // is a minimum, so a description that needs more lines can still make the row taller.
    radek->setMinimumHeight((kompaktni ? Miry::vyskaRadkuKompaktne : Miry::vyskaRadku) + 2 * navic);
    auto* vodorovne = new QHBoxLayout(radek);
    // Content taller than the row's least height keeps clear of the
    // dividers.
    vodorovne->setContentsMargins(Miry::okrajRadku, Miry::odstupObsahu,
                                  vpravo(akce, Miry::okrajRadku), Miry::odstupObsahu);
    vodorovne->setSpacing(Miry::zaSymbolem);
    vodorovne->addWidget(
        new PruvodceZnak(ikona, Miry::symbol, &PruvodceBarvy::t2, Miry::ramecSymbolu));
    auto* texty = new QVBoxLayout;
    texty->setSpacing(Miry::mezeraTextu);
    texty->addWidget(
        pruvodceRadekTextu(nazev, LiPismo::pismo(PruvodcePismo::nazevRadku), &PruvodceBarvy::t1));
    if (popis) {
        texty->addWidget(
            new PruvodceSazba(*popis, LiPismo::pismo(PruvodcePismo::poznamka), &PruvodceBarvy::t2));
    }
    // The stretch gives the texts all the spare width and pushes the control to the right edge.
    vodorovne->addLayout(texty, 1);
    if (akce) {
        vodorovne->addWidget(akce);
    }
    return radek;
}

}  // namespace kvelo
