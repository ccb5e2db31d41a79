/*
 * Shows one client of the model as a row and keeps it in step with the model. The model's signals
 * lead to obnov(), which compares the model's row with the copy shown last and, if they differ,
 * updates the icon, the state line, the actions, the message and the open steps. A click on the
 * main button or a menu entry only calls the model, and the result comes back through the same
 * signals. Widgets are hidden and shown in an order that keeps the keyboard focus inside the row.
 */
#include "ui/ai/PARadekView.h"

#include "ui/LiIkonyAplikaci.h"
#include "ui/ai/PAFormular.h"
#include "ui/ai/PAKod.h"
#include "ui/ai/PASymbol.h"
#include "ui/spolecne/PAVzhled.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/RozvrzeniBezOkraju.h"
#include "ui/spolecne/Symboly.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvelo {

namespace {

// The state line: symbol, colour and text by the first rule that holds.
struct Stav {
    QString symbol;
    LiBarva barva;
    QString text;
};

// A running action that waits for something comes before a needed restart, and that before the
// plain state. A row with `pracuje` set but no `cekaNa` falls through: if it is also `pripojeno`
// without a restart, it keeps its green check.
Stav stav(const PARadek& r, const PAModel& model) {
    using D = PAStav::Druh;
    const D druh = r.zjisteni.stav.druh;
    if (r.pracuje && r.cekaNa) {
        return {QStringLiteral("circle.dotted"), PABarva::textTlumeny,
                PATexty::stavCeka(*r.cekaNa)};
    }
    // The restart speaks only for these two states. With `obsazeno` and `restart` both set, the
    // warning of `obsazeno` shows, since a restart text would hide the problem.
    if (r.restart && (druh == D::pripojeno || druh == D::nepripojeno)) {
        return {QStringLiteral("arrow.clockwise.circle.fill"), PABarva::pozor,
                PATexty::stavRestart(r.id, druh == D::pripojeno)};
    }
    switch (druh) {
        case D::jinaKopie:
            return {QStringLiteral("exclamationmark.circle.fill"), PABarva::pozor,
                    PATexty::stavJinaKopie(model.zkrat(r.zjisteni.stav.text))};
        case D::obsazeno:
            return {QStringLiteral("exclamationmark.circle.fill"), PABarva::pozor,
                    PATexty::stavObsazeno()};
        case D::nezname:
            return {QStringLiteral("exclamationmark.triangle.fill"), PABarva::pozor,
                    PATexty::stavNezname()};
        case D::pripojeno:
            return {QStringLiteral("checkmark.circle.fill"), PABarva::pripojeno,
                    PATexty::stavPripojeno()};
        case D::rozsireni:
            return {QStringLiteral("checkmark.circle.fill"), PABarva::pripojeno,
                    PATexty::stavRozsireni()};
        case D::nepripojeno:
            return {QStringLiteral("circle"), PABarva::textTlumeny, PATexty::stavNepripojeno()};
        case D::nenainstalovano:
            return {QStringLiteral("circle"), PABarva::textTlumeny, PATexty::stavNenainstalovano()};
        // Leaves the switch for the shared return below, which thus also serves a value outside
        // the enumeration.
        case D::zjistuji:
            break;
    }
    return {QStringLiteral("circle.dotted"), PABarva::textTlumeny, PATexty::stavZjistuji()};
}

// The client's application icon, or the terminal on a faint square for a
// client without one.
class IkonaKlienta : public QWidget {
public:
    explicit IkonaKlienta(QWidget* rodic) : QWidget(rodic) {
        setFixedSize(PAMiry::ikona, PAMiry::ikona);
    }

    void nastav(const QIcon& ikona) {
        // QIcon has no comparison of its own, so the cache key stands for it. Two null icons both
        // have the key 0, and a client without an icon is not repainted for nothing.
        if (ikona.cacheKey() != ikona_.cacheKey()) {
            ikona_ = ikona;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!ikona_.isNull()) {
            ikona_.paint(&p, rect());
            return;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(PABarva::primarni.pro(*this, PAMiry::vyplnIkony));
        p.drawRoundedRect(rect(), PAMiry::polomerIkony, PAMiry::polomerIkony);
        const qreal s = PAMiry::symbolTerminalu;
        kresliNahradu(p, QStringLiteral("terminal"),
                      QRectF((width() - s) / 2, (height() - s) / 2, s, s),
                      PABarva::textTlumeny.pro(*this));
    }

private:
    QIcon ikona_;
};

// A row without an application gives a null icon, which IkonaKlienta paints as the terminal.
QIcon ikonaRadku(const PARadek& r) {
    if (!r.zjisteni.aplikace) {
        return {};
    }
    // Only the directory and the last suffix go: "/x/org.example.app.desktop" gives
    // "org.example.app", where baseName() would stop at the first dot and give "org".
    return LiIkonyAplikaci::ikona(QFileInfo(*r.zjisteni.aplikace).completeBaseName());
}

// A widget indented under the row's name.
QWidget* odsazeny(QWidget* obsah, QWidget* rodic) {
    // The layout makes the wrapper the parent of `obsah`, so hiding or deleting the wrapper takes
    // the content and its indent along.
    auto* obal = new QWidget(rodic);
    auto* l = vodorovne(0, obal);
    l->addSpacing(PAMiry::odsazeni);
    l->addWidget(obsah, 1);
    return obal;
}

}  // namespace

// --- Manual steps ----------------------------------------------------------

QWidget* paPostup(const PARadek& radek, PAModel& model, QWidget* rodic) {
    // With no `rodic` the result has no owner until the caller puts it in a layout, as obnov()
    // does through odsazeny().
    auto* postup = new QWidget(rodic);
    postup->setObjectName(QStringLiteral("postup"));
    auto* sloupec = svisle(PAMiry::mezeraZpravy, postup);
    sloupec->setContentsMargins(0, 0, 0, 2);
    // This state has no steps to list: one sentence replaces the heading, the steps, the code and
    // the note on disconnecting.
    if (radek.zjisteni.stav.druh == PAStav::Druh::rozsireni) {
        sloupec->addWidget(paText(PATexty::chybaRozsireni(), PAPismo::radek, PABarva::primarni));
        return postup;
    }
    sloupec->addWidget(paText(PATexty::postupNadpis(), PAPismo::radekTucny, PABarva::primarni));
    const QStringList kroky = PATexty::kroky(radek.id);
    for (int i = 0; i < kroky.size(); ++i) {
        auto* krok = vodorovne(PAMiry::mezeraZpravy);
        // The number counts from one, so index 0 shows "1.", and it is held at the top to stay
        // beside the first line of a step that wraps.
        krok->addWidget(
            paText(QStringLiteral("%1.").arg(i + 1), PAPismo::radek, PABarva::textTlumeny), 0,
            Qt::AlignTop);
        krok->addWidget(paText(kroky[i], PAPismo::radek, PABarva::primarni), 1);
        sloupec->addLayout(krok);
    }
    sloupec->addWidget(new PAKod(model.ukazka(radek.id), model));
    sloupec->addWidget(
        paText(PATexty::odpojeniRucne(radek.id), PAPismo::paticka, PABarva::textTlumeny));
    return postup;
}

// --- Client row -------------------------------------------------------------

namespace {

// Hides a widget that may hold the keyboard focus, which goes to `dalsi`
// first: hiding the focused widget would pass it along the focus chain, to
// the next row's button, where the next Space would act on another client.
void skryjSFokusem(QWidget* w, QWidget* dalsi) {
    // `dalsi` is shown before it is asked to take the focus, because a hidden widget would not get
    // it right away. With a null `dalsi` the widget is simply hidden.
    if (w->hasFocus() && dalsi) {
        dalsi->show();
        dalsi->setFocus(Qt::OtherFocusReason);
    }
    w->hide();
}

}  // namespace

// Every lasting widget is made here once, with empty texts; obnov() at the end fills them. Only
// the steps are created and deleted later.
PARadekView::PARadekView(PAKlientID id, PAModel& model, QWidget* rodic)
    : QWidget(rodic), id_(id), model_(model) {
    auto* sloupec = svisle(8, this);
    sloupec->setContentsMargins(0, 4, 0, 4);

    // Main line.
    auto* hlavni = new QWidget(this);
    auto* radek = vodorovne(PAMiry::mezeraIkony, hlavni);
    ikona_ = new IkonaKlienta(hlavni);
    radek->addWidget(ikona_, 0, Qt::AlignVCenter);
    // The desktop's applications may be known only after the row is shown.
    LiIkonyAplikaci::sleduj(this, [this] {
        // Empty until the first obnov() has found the row; a call before that has nothing to draw
        // and is ignored.
        if (ukazany_) {
            static_cast<IkonaKlienta*>(ikona_)->nastav(ikonaRadku(*ukazany_));
        }
    });

    info_ = new QWidget(hlavni);
    auto* sloupecInfo = svisle(2, info_);
    sloupecInfo->addWidget(paText(PATexty::nazev(id_), PAPismo::nazev, PABarva::primarni));
    auto* radekStavu = vodorovne(PAMiry::mezeraStavu);
    symbolStavu_ = new PASymbol(QStringLiteral("circle.dotted"), PAMiry::symbolStavu,
                                PAMiry::symbolStavu + 4, PABarva::textTlumeny);
    radekStavu->addWidget(symbolStavu_, 0, Qt::AlignTop);
    textStavu_ = paText({}, PAPismo::radek, PABarva::textTlumeny);
    radekStavu->addWidget(textStavu_, 1);
    sloupecInfo->addLayout(radekStavu);
    sloupecInfo->addWidget(paText(PATexty::poznamka(id_), PAPismo::paticka, PABarva::textTlumeny));
    radek->addWidget(info_, 1);
    radek->addSpacing(PAMiry::mezeraIkony);

    auto* prubeh = new QProgressBar(hlavni);
    // An empty range turns the bar into a busy indicator without a percentage.
    prubeh->setRange(0, 0);
    prubeh->setTextVisible(false);
    prubeh->setMinimumWidth(PAMiry::sirkaPrubehu);
    prubeh->setMaximumWidth(PAMiry::sirkaPrubehu);
    prubeh->setAccessibleName(PATexty::stavZjistuji());
    // It holds the focus of the button it stands in for, never by Tab.
    prubeh->setFocusPolicy(Qt::NoFocus);
    prubeh_ = prubeh;
    radek->addWidget(prubeh_, 0, Qt::AlignVCenter);

    auto* akce = vodorovne(PAMiry::mezeraAkci);
    hlavni_ = new QPushButton(hlavni);
    // The action can lead straight back here: the model may signal, and obnov() then has
    // ukazAkce() replace `akce_` while the old one is still running.
    connect(hlavni_, &QPushButton::clicked, this, [this] {
        if (akce_) {
            // A copy: the action may change what the button does.
            const std::function<void()> stisknuto = akce_;
            stisknuto();
        }
    });
    akce->addWidget(hlavni_);
    nabidka_ = new QToolButton(hlavni);
    nabidka_->setIcon(symbol(QStringLiteral("ellipsis.circle")));
    nabidka_->setAutoRaise(true);
    // The shared look draws the symbol alone, without a menu's arrow.
    nabidka_->setPopupMode(QToolButton::InstantPopup);
    nabidka_->setToolTip(PATexty::dalsiVolby());
    nabidka_->setAccessibleName(PATexty::dalsiVolby());
    // One menu for the life of the row; ukazAkce() empties and refills it.
    nabidka_->setMenu(new QMenu(nabidka_));
    akce->addWidget(nabidka_);
    radek->addLayout(akce);
    sloupec->addWidget(hlavni);

    // The last action's message.
    zprava_ = new QWidget(this);
    zprava_->setObjectName(QStringLiteral("zprava"));
    auto* l = vodorovne(PAMiry::mezeraZpravy, zprava_);
    symbolZpravy_ = new PASymbol(QStringLiteral("checkmark"), PAMiry::symbolZpravy,
                                 PAMiry::symbolZpravy + 2, PABarva::textTlumeny);
    l->addWidget(symbolZpravy_, 0, Qt::AlignTop);
    textZpravy_ = paText({}, PAPismo::radek, PABarva::textTlumeny);
    textZpravy_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(textZpravy_, 1);
    auto* obalZpravy = odsazeny(zprava_, this);
    sloupec->addWidget(obalZpravy);
    // From here on `zprava_` is the indented wrapper, so ukazZpravu() hides the indent with the
    // message. The object name stays on the inner widget.
    zprava_ = obalZpravy;

    // The first call fills the row, since `ukazany_` is still empty and nothing counts as
    // unchanged. Its sestaveno() reaches nobody yet, so whoever creates the row has to sort the
    // focus order itself.
    obnov();
    connect(&model_, &PAModel::radkyZmeneny, this, &PARadekView::obnov);
    connect(&model_, &PAModel::rozbalenoZmeneno, this, &PARadekView::obnov);
}

QAbstractButton* PARadekView::hlavniTlacitko() const {
    // isHidden() gives what ukazAkce() decided even while the whole panel is off the screen, where
    // isVisible() would be false for every button.
    return hlavni_->isHidden() ? nullptr : hlavni_;
}

QToolButton* PARadekView::nabidka() const {
    return nabidka_->isHidden() ? nullptr : nabidka_;
}

QString PARadekView::textStavu() const {
    return textStavu_->text();
}

void PARadekView::obnov() {
    const PARadek* najity = nullptr;
    for (const PARadek& r : model_.radky()) {
        if (r.id == id_) {
            najity = &r;
        }
    }
    // When the model no longer has this client, the row keeps its last look until its owner
    // removes it.
    if (!najity) {
        return;
    }
    const PARadek r = *najity;
    const bool rozbaleny = model_.rozbaleno().count(id_) > 0;
    // Opening the steps changes the model's set and not the row, so both are compared. If two
    // signals arrive for one change, the second ends here and leaves the menu and the focus alone.
    if (ukazany_ == r && rozbaleny_ == rozbaleny) {
        return;
    }
    // Must be worked out before `ukazany_` is overwritten below. The steps are rebuilt on the
    // first pass, on opening or closing, and when the state changes while they are open. If only
    // `pracuje` or the message changes, they stay as they are.
    const bool postupJinak = !ukazany_ || rozbaleny_ != rozbaleny ||
                             (rozbaleny && ukazany_->zjisteni.stav != r.zjisteni.stav);
    ukazany_ = r;
    // Set before ukazAkce(), which reads it to choose between the menu's show and hide entries.
    rozbaleny_ = rozbaleny;

    static_cast<IkonaKlienta*>(ikona_)->nastav(ikonaRadku(r));
    const Stav s = stav(r, model_);
    symbolStavu_->nastav(s.symbol, s.barva);
    textStavu_->setText(s.text);
    info_->setAccessibleName(PATexty::a11yStav(PATexty::nazev(id_), s.text));
    ukazAkce(r);
    ukazZpravu(r);

    if (postupJinak) {
        if (postup_) {
            skryjSFokusem(postup_, nabidka());
            // Deletion waits for the event loop, so the old steps are hidden first and do not
            // stand beside the new ones meanwhile.
            postup_->deleteLater();
            postup_ = nullptr;
        }
        if (rozbaleny) {
            postup_ = odsazeny(paPostup(r, model_), this);
            layout()->addWidget(postup_);
        }
    }
    // Comes last, so that a listener sorting the focus order finds the new widgets already in the
    // layout. It is sent after each real change, even if the steps stayed.
    emit sestaveno();
}

// Chooses the main button's label and action and the menu from the state. While an action runs,
// both buttons give way to the progress and `akce_` is empty, so there is nothing to press twice.
void PARadekView::ukazAkce(const PARadek& r) {
    if (r.pracuje) {
        // The progress takes the focus of the button it replaces, and hands
        // it back when the action is over.
        skryjSFokusem(hlavni_, prubeh_);
        skryjSFokusem(nabidka_, prubeh_);
        prubeh_->show();
        akce_ = {};
        return;
    }
    using D = PAStav::Druh;
    const D druh = r.zjisteni.stav.druh;
    const bool automaticky = r.zjisteni.automaticky;
    QString popis;
    akce_ = {};
    const auto postup = [this] { model_.prepniPostup(id_); };
    // One press connects or disconnects only with `automaticky`; without it the same state just
    // opens the steps. So `nepripojeno` gives pripojit() or postup(), while `obsazeno` and
    // `nezname` give the steps in either case. The remaining states leave `akce_` empty, and that
    // hides the main button further down.
    if (automaticky && druh == D::nepripojeno) {
        popis = PATexty::pripojit();
        akce_ = [this] { model_.pripoj(id_); };
    } else if (automaticky && druh == D::pripojeno) {
        popis = PATexty::odpojit();
        akce_ = [this] { model_.odpoj(id_); };
    } else if (automaticky && druh == D::jinaKopie) {
        popis = PATexty::pripojitZnovu();
        akce_ = [this] { model_.pripoj(id_); };
    } else if (druh == D::nepripojeno || druh == D::pripojeno || druh == D::jinaKopie ||
               druh == D::obsazeno || druh == D::nezname) {
        popis = PATexty::postup();
        akce_ = postup;
    }
    // A state may have a menu but no main button: `rozsireni` does.
    const bool menu = druh != D::zjistuji && druh != D::nenainstalovano;
    if (menu) {
        QMenu* m = nabidka_->menu();
        // The menu lives on between calls, so without this each refresh would append the same
        // entries again.
        m->clear();
        m->addAction(rozbaleny_ ? PATexty::skrytPostup() : PATexty::rucniPostup(), this, postup);
        if (r.zjisteni.soubor) {
            m->addAction(PATexty::zobrazitVeFinderu(), this, [this] { model_.ukazSoubor(id_); });
        }
    }
    // Read before anything is shown or hidden below, because that can move the focus. The order
    // then matters: show the new buttons, give one the focus, hide the unused ones and only then
    // the progress.
    const bool mel = prubeh_->hasFocus();
    if (akce_) {
        hlavni_->setText(textOvladace(popis));
        hlavni_->show();
    }
    if (menu) {
        nabidka_->show();
    }
    if (mel) {
        // The main button comes first and the menu second. If the state gives neither, the row has
        // no button to hand the focus to.
        if (akce_) {
            hlavni_->setFocus(Qt::OtherFocusReason);
        } else if (menu) {
            nabidka_->setFocus(Qt::OtherFocusReason);
        }
    }
    // A button that the new state lacks passes its focus to the other one, if that one stays.
    if (!akce_) {
        skryjSFokusem(hlavni_, menu ? nabidka_ : nullptr);
    }
    if (!menu) {
        skryjSFokusem(nabidka_, akce_ ? hlavni_ : nullptr);
    }
    prubeh_->hide();
}

void PARadekView::ukazZpravu(const PARadek& r) {
    // Without a message the old text remains in the hidden labels; it is replaced before the
    // message can show again.
    zprava_->setVisible(r.zprava.has_value());
    if (!r.zprava) {
        return;
    }
    if (r.zprava->ok) {
        symbolZpravy_->nastav(QStringLiteral("checkmark"), PABarva::textTlumeny);
    } else {
        symbolZpravy_->nastav(QStringLiteral("exclamationmark.triangle.fill"), PABarva::pozor);
    }
    textZpravy_->setText(r.zprava->text);
    // A failure is written in the primary colour and a success in the muted one, so the failure
    // stands out beyond its symbol.
    textZpravy_->nastavBarvu(r.zprava->ok ? PABarva::textTlumeny : PABarva::primarni);
}

}  // namespace kvelo
