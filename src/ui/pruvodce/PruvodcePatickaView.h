#pragma once

#include "app/pruvodce/PruvodceModel.h"

#include <QPointer>
#include <QWidget>

class QPushButton;
class QShortcut;

// PruvodcePatickaView(model, krok): the footer row under a step: the back
// button and the skip link at the left, the secondary and the primary button
// at the right, as `model.paticka(krok)` offers them; it follows the model's
// changes by itself. Return presses the focused button, else the primary
// one, and Escape the back button, only while the footer is active (`nastavAktivni`: its step is
// the one shown) and the button is there and enabled; the frame makes a leaving step's footer
// inactive.
namespace kvelo {

class PruvodceOdkaz;
class PruvodceTlacitkoView;

class PruvodcePatickaView : public QWidget {
    Q_OBJECT

public:
    PruvodcePatickaView(PruvodceModel& model, PruvodceKrok krok, bool aktivni = true,
                        QWidget* rodic = nullptr);

    void nastavAktivni(bool aktivni);
    bool aktivni() const { return aktivni_; }
    const PruvodcePaticka& paticka() const { return paticka_; }

    // The controls, for the frame's focus order and for tests.
    PruvodceTlacitkoView& zpet() const { return *zpet_; }
    PruvodceOdkaz& preskocit() const { return *preskocit_; }
    PruvodceTlacitkoView& vedlejsi() const { return *vedlejsi_; }
    PruvodceTlacitkoView& hlavni() const { return *hlavni_; }
    // Whether Return presses the primary button now: it is there and
    // enabled, and no other button of the window has the focus, which
    // Return presses instead (as a naming card, chosen by it).
    bool returnPlati() const;
    bool escapePlati() const;

private:
    void obnov();
    // The enabled push button other than the primary one that has the
    // keyboard focus in this window, while the footer is active.
    QPushButton* tlacitkoSFokusem() const;
    void ukaz(PruvodceTlacitkoView& tlacitko, const std::optional<PruvodceTlacitko>& t);

    QPointer<PruvodceModel> model_;
    PruvodceKrok krok_;
    bool aktivni_;
    PruvodcePaticka paticka_;
    PruvodceTlacitkoView* zpet_;
    PruvodceOdkaz* preskocit_;
    PruvodceTlacitkoView* vedlejsi_;
    PruvodceTlacitkoView* hlavni_;
    QShortcut* enter_;
    QShortcut* return_;
    QShortcut* escape_;
};

}  // namespace kvelo
