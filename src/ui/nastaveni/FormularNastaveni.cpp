/*
 * Lays out the rows of a settings tab and keeps them shown and enabled as the settings' conditions
 * say. Rows go to wherever `rodic_` and `sekce_` point: the tab itself at first, then the section
 * begun last, so the order of calls decides the layout. A row builder puts the label and the
 * control into one wrapper widget, and sleduj() then ties that wrapper or its control to a
 * condition. The handlers it leaves behind refer to the model, which must therefore outlive the
 * rows, while the form itself need not.
 */
#include "ui/nastaveni/FormularNastaveni.h"

#include "ui/nastaveni/PatickaSekce.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/ProstyText.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace kvelo {

namespace {

// The label shown beside a control and the control's name for a screen
// reader, so that it says what the eye reads.
QLabel* popisek(const PopisNastaveni& popis, QWidget* ovladac, QWidget* rodic) {
    ovladac->setAccessibleName(popis.pristupnyNazev());
    return popisekSloupce(popis.popisek(), LiMiryNastaveni::sloupecPopisku, rodic);
}

// Runs `obnov` each time the widget it filters shows, while it lives.
class PriUkazani final : public QObject {
public:
    PriUkazani(std::function<void()> obnov, QObject* rodic)
        : QObject(rodic), obnov_(std::move(obnov)) {}

    bool eventFilter(QObject* objekt, QEvent* udalost) override {
        if (udalost->type() == QEvent::Show) {
            obnov_();
        }
        // The event is passed on, so the tab still handles being shown.
        return QObject::eventFilter(objekt, udalost);
    }

private:
    std::function<void()> obnov_;
};

}  // namespace

FormularNastaveni::FormularNastaveni(const ModelNastaveni& model, QWidget* tab)
    : model_(model),
      nastaveni_(model.nastaveni()),
      rodicTabu_(tab),
      tab_(new QVBoxLayout(tab)),
      rodic_(tab),
      sekce_(tab_) {
    // One margin from every edge of the window, the bottom one too.
    tab_->setContentsMargins(LiMiryNastaveni::okraj, LiMiryNastaveni::okraj, LiMiryNastaveni::okraj,
                             LiMiryNastaveni::okraj);
    tab_->setSpacing(LiMiryNastaveni::mezeraSekci);
}

QGroupBox* FormularNastaveni::sekce(const QString& nadpis) {
    auto* skupina = new QGroupBox(nadpis, rodicTabu_);
    tab_->addWidget(skupina);
    // These two change together: one is the parent of the next widgets, the other the layout that
    // places them.
    rodic_ = skupina;
    sekce_ = new QVBoxLayout(skupina);
    return skupina;
}

QCheckBox* FormularNastaveni::prepinac(const Polozka<bool>& polozka) {
    auto* p = new QCheckBox(polozka.popis.popisek(), rodic_);
    svaz(p, nastaveni_, polozka);
    // The check box carries its own label, so it is the row and the control at once, and both
    // conditions act on it.
    podminky(polozka, p, p);
    return pridej(p);
}

QLabel* FormularNastaveni::poznamka(const QString& text) {
    return pridej(patickaSekce(text, rodic_));
}

void FormularNastaveni::konec() {
    // Belongs after the last section, as one added later would land below the stretch.
    tab_->addStretch();
}

QWidget* FormularNastaveni::rozlozRadek(const PopisNastaveni& popis, QWidget* ovladac) {
    return rozlozRadek(popisek(popis, ovladac, rodic_), ovladac);
}

QWidget* FormularNastaveni::radekHodnoty(const QString& text, QWidget* hodnota) {
    return rozlozRadek(popisekSloupce(text, LiMiryNastaveni::sloupecPopisku, rodic_), hodnota);
}

QWidget* FormularNastaveni::rozlozRadek(QLabel* popisek, QWidget* ovladac) {
    auto* w = new QWidget(rodic_);
    auto* f = new QFormLayout(w);
    f->setContentsMargins(0, 0, 0, 0);
    // The label and the control both move into the wrapper, so hiding the wrapper hides the whole
    // row.
    popisek->setParent(w);
    // Lets a mnemonic in the label move the focus to the control.
    popisek->setBuddy(ovladac);
    if (auto* hodnota = qobject_cast<QLabel*>(ovladac)) {
        naVyskuPole(hodnota);
    }
    ovladac->setParent(w);
    f->addRow(popisek, ovladac);
    return pridej(w);
}

QWidget* FormularNastaveni::rozlozRadekPoKrajich(const PopisNastaveni& popis, QWidget* ovladac) {
    auto* w = new QWidget(rodic_);
    auto* r = new QHBoxLayout(w);
    r->setContentsMargins(0, 0, 0, 0);
    ovladac->setParent(w);
    r->addWidget(popisek(popis, ovladac, w));
    // Takes up the spare width between the two, which pushes them to opposite edges.
    r->addStretch();
    r->addWidget(ovladac);
    return pridej(w);
}

void FormularNastaveni::sleduj(const PodminkaNastaveni* podminka, QWidget* radek,
                               std::function<void(bool)> ucinek) {
    // A setting declared without this condition leaves its row as it was built.
    if (podminka == nullptr) {
        return;
    }
    // Captures the model and not `this`, because these handlers are called long after the tab was
    // laid out, when the form may be gone.
    const auto obnov = [podminka, ucinek = std::move(ucinek), &m = model_] {
        ucinek(podminka->plati(m.nastaveni(), m.okoli()));
    };
    // Sets the first state at once, without waiting for a change or for the tab to show.
    obnov();
    // With `radek` as the context, Qt ends the connection when the row is destroyed, so the effect
    // cannot reach a deleted widget.
    QObject::connect(&nastaveni_, &Nastaveni::zmeneno, radek,
                     [podminka, obnov](const QString& klic) {
                         // `sleduje` names the one setting whose change calls for a new look;
                         // changes of others are passed over.
                         if (klic == podminka->sleduje) {
                             obnov();
                         }
                     });
    // The filter watches the tab but is a child of the row, so it goes when the row does. Each
    // condition installs its own, so a row with two has two filters.
    rodicTabu_->installEventFilter(new PriUkazani(obnov, radek));
}

}  // namespace kvelo
