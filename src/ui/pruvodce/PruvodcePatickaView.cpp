/*
 * Mirrors the footer the model offers for one step and turns presses into model calls. obnov()
 * copies model_->paticka(krok_) into paticka_ and sets buttons and shortcuts from it; it runs at
 * the end of construction, on each zmena signal and on nastavAktivni(). The key checks read that
 * copy, so it has to be refreshed before the shortcuts are switched. Return and Escape end in
 * click() on a button, so keyboard and mouse share one path to the model.
 */
#include "ui/pruvodce/PruvodcePatickaView.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceOdkaz.h"
#include "ui/pruvodce/PruvodceTlacitkoView.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QShortcut>

namespace kvelo {

namespace {

// Made disabled, so no key is taken before obnov() has read the footer. The window context lets a
// key work wherever the focus is in the window; two enabled shortcuts for the same key there would
// be ambiguous and activated() would not fire.
QShortcut* zkratka(Qt::Key klavesa, QWidget* rodic) {
    auto* s = new QShortcut(QKeySequence(klavesa), rodic);
    s->setContext(Qt::WindowShortcut);
    s->setEnabled(false);
    return s;
}

}  // namespace

PruvodcePatickaView::PruvodcePatickaView(PruvodceModel& model, PruvodceKrok krok, bool aktivni,
                                         QWidget* rodic)
    : QWidget(rodic),
      model_(&model),
      krok_(krok),
      aktivni_(aktivni),
      zpet_(new PruvodceTlacitkoView(PruvodceText::zpet(), PruvodceTlacitko::Styl::vedlejsi)),
      preskocit_(new PruvodceOdkaz(PruvodceText::preskocit())),
      vedlejsi_(new PruvodceTlacitkoView({}, PruvodceTlacitko::Styl::vedlejsi)),
      hlavni_(new PruvodceTlacitkoView({}, PruvodceTlacitko::Styl::hlavni)),
      enter_(zkratka(Qt::Key_Enter, this)),
      return_(zkratka(Qt::Key_Return, this)),
      escape_(zkratka(Qt::Key_Escape, this)) {
    setFixedHeight(PruvodceMiry::vyskaPaticky);
    auto* radek = new QHBoxLayout(this);
    radek->setContentsMargins(0, 0, 0, 0);
    radek->setSpacing(PruvodceMiry::mezeraPaticky);
    // The controls were created without a parent; adding them to this layout makes the footer
    // their parent and owner.
    radek->addWidget(zpet_);
    radek->addWidget(preskocit_);
    radek->addStretch(1);
    radek->addWidget(vedlejsi_);
    radek->addWidget(hlavni_);

    // Each action reads the footer as it is when pressed.
    connect(zpet_, &QAbstractButton::clicked, this, [this] {
        if (model_) {
            model_->zpet();
        }
    });
    connect(preskocit_, &QAbstractButton::clicked, this, [this] {
        if (model_) {
            model_->preskocit();
        }
    });
    connect(vedlejsi_, &QAbstractButton::clicked, this, [this] {
        // model_ is a QPointer and turns null once the model is destroyed, while paticka_ keeps
        // the last footer; both need checking before the action is run.
        if (model_ && paticka_.vedlejsi) {
            model_->proved(paticka_.vedlejsi->akce);
        }
    });
    connect(hlavni_, &QAbstractButton::clicked, this, [this] {
        if (model_ && paticka_.hlavni) {
            model_->proved(paticka_.hlavni->akce);
        }
    });
    for (QShortcut* s : {enter_, return_}) {
        connect(s, &QShortcut::activated, this, [this] {
            // A focused button wins over the primary one. Key_Enter is the keypad key and
            // Key_Return the main one; both run this code.
            if (QPushButton* tlacitko = tlacitkoSFokusem()) {
                tlacitko->click();
            } else if (returnPlati()) {
                hlavni_->click();
            }
        });
    }
    connect(escape_, &QShortcut::activated, this, [this] {
        if (escapePlati()) {
            zpet_->click();
        }
    });
    connect(&model, &PruvodceModel::zmena, this, &PruvodcePatickaView::obnov);
    obnov();
}

void PruvodcePatickaView::nastavAktivni(bool aktivni) {
    aktivni_ = aktivni;
    obnov();
}

bool PruvodcePatickaView::returnPlati() const {
    return aktivni_ && paticka_.hlavni && paticka_.hlavni->povoleno && !tlacitkoSFokusem();
}

QPushButton* PruvodcePatickaView::tlacitkoSFokusem() const {
    auto* tlacitko = qobject_cast<QPushButton*>(QApplication::focusWidget());
    // The primary button is left out so that Return on it goes through returnPlati(). A null focus
    // widget, or one that is not a QPushButton, also ends here as null.
    if (!aktivni_ || !tlacitko || tlacitko == hlavni_ || tlacitko->window() != window() ||
        !tlacitko->isEnabled() || !tlacitko->isVisible()) {
        return nullptr;
    }
    return tlacitko;
}

bool PruvodcePatickaView::escapePlati() const {
    return aktivni_ && paticka_.zpet && paticka_.zpetPovoleno;
}

void PruvodcePatickaView::ukaz(PruvodceTlacitkoView& tlacitko,
                               const std::optional<PruvodceTlacitko>& t) {
    // Without a value the button is only hidden and keeps its old text and style.
    tlacitko.setVisible(t.has_value());
    if (t) {
        tlacitko.setText(t->titulek);
        tlacitko.setAccessibleName(t->titulek);
        tlacitko.nastavStyl(t->styl);
        tlacitko.setEnabled(t->povoleno);
        // A new title can need another width, so the layout has to ask for the size again.
        tlacitko.updateGeometry();
    }
}

void PruvodcePatickaView::obnov() {
    if (!model_) {
        return;
    }
    paticka_ = model_->paticka(krok_);
    zpet_->setVisible(paticka_.zpet);
    zpet_->setEnabled(paticka_.zpetPovoleno);
    preskocit_->setVisible(paticka_.preskocit);
    ukaz(*vedlejsi_, paticka_.vedlejsi);
    ukaz(*hlavni_, paticka_.hlavni);
    // Return also acts on whichever button has the focus, whether or not
    // the primary one is there.
    enter_->setEnabled(aktivni_);
    return_->setEnabled(aktivni_);
    // Escape has a single target, so its shortcut is off whenever going back is not possible and
    // the key stays free for others.
    escape_->setEnabled(escapePlati());
}

}  // namespace kvelo
