#include "ui/pruvodce/PruvodcePatickaView.h"

#include "app/pruvodce/PruvodceModel.h"
#include "nahrady/PruvodceNahradniSluzby.h"
#include "ui/pruvodce/PruvodceOdkaz.h"
#include "ui/pruvodce/PruvodceTlacitkoView.h"
#include "ui/pruvodce/PruvodceVzhled.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// A footer in a window of the step column's width, over a model with
// substitute services opened at `krok`; the window is active, so that its
// shortcuts can fire.
class PatickaTest : public ::testing::Test {
protected:
    PruvodcePatickaView& otevri(PruvodceKrok krok, bool aktivni = true) {
        model = std::make_unique<PruvodceModel>(n.sluzby, krok);
        model->zacni();
        okno = std::make_unique<QWidget>();
        auto* sloupec = new QVBoxLayout(okno.get());
        sloupec->setContentsMargins(0, 0, 0, 0);
        paticka = new PruvodcePatickaView(*model, krok, aktivni);
        sloupec->addWidget(paticka);
        okno->resize(PruvodceMiry::sirkaKroku, 28);
        okno->show();
        QApplication::setActiveWindow(okno.get());
        // No button keeps the focus the activation gave the first one: in
        // the guide the step's heading takes it, and Return then belongs to
        // the primary button.
        if (QWidget* fokus = QApplication::focusWidget()) {
            fokus->clearFocus();
        }
        return *paticka;
    }
    void stiskni(Qt::Key klavesa) { QTest::keyClick(okno.get(), klavesa); }

    NahradniPruvodce n = nahradniSluzby();
    std::unique_ptr<PruvodceModel> model;
    std::unique_ptr<QWidget> okno;
    PruvodcePatickaView* paticka = nullptr;
};

// The welcome step has no back button: Escape does nothing, Return
// continues to the microphone step.
TEST_F(PatickaTest, OnWelcomeEscapeDoesNothingAndReturnContinues) {
    PruvodcePatickaView& p = otevri(PruvodceKrok::vitej);
    EXPECT_FALSE(p.zpet().isVisibleTo(okno.get()));
    stiskni(Qt::Key_Escape);
    EXPECT_EQ(model->krok(), PruvodceKrok::vitej);
    stiskni(Qt::Key_Return);
    EXPECT_EQ(model->krok(), PruvodceKrok::mikrofon);
}

// On the rules step Return waits for the confirmation: the footer follows
// the model's change without being built anew. Escape goes back.
TEST_F(PatickaTest, ReturnActsOnlyWhileThePrimaryButtonIsEnabled) {
    PruvodcePatickaView& p = otevri(PruvodceKrok::pravidla);
    EXPECT_FALSE(p.hlavni().isEnabled());
    stiskni(Qt::Key_Return);
    EXPECT_EQ(model->krok(), PruvodceKrok::pravidla);
    VolbyPruvodce volby = model->volby();
    volby.odpovednostPotvrzena = true;
    model->nastavVolby(volby);
    EXPECT_TRUE(p.hlavni().isEnabled());
    stiskni(Qt::Key_Enter);
    EXPECT_EQ(model->krok(), PruvodceKrok::pojmenovani);

    otevri(PruvodceKrok::pravidla);
    stiskni(Qt::Key_Escape);
    EXPECT_EQ(model->krok(), PruvodceKrok::zvukOstatnich);
}

// A footer whose step is leaving binds neither key.
TEST_F(PatickaTest, AnInactiveFooterBindsNoKey) {
    PruvodcePatickaView& p = otevri(PruvodceKrok::mikrofon, false);
    EXPECT_FALSE(p.returnPlati());
    stiskni(Qt::Key_Return);
    stiskni(Qt::Key_Escape);
    EXPECT_EQ(model->krok(), PruvodceKrok::mikrofon);
    p.nastavAktivni(true);
    stiskni(Qt::Key_Escape);
    EXPECT_EQ(model->krok(), PruvodceKrok::vitej);
}

// The back and skip controls stand at the left edge, the primary button at
// the right edge; the skip link never takes a key.
TEST_F(PatickaTest, PlacesBackAndSkipLeftAndThePrimaryButtonRight) {
    PruvodcePatickaView& p = otevri(PruvodceKrok::projekty);
    ASSERT_TRUE(p.preskocit().isVisibleTo(okno.get()));
    EXPECT_EQ(p.zpet().x(), 0);
    EXPECT_EQ(p.preskocit().x(), p.zpet().width() + PruvodceMiry::mezeraPaticky);
    EXPECT_EQ(p.hlavni().geometry().right(), okno->width() - 1);
    EXPECT_FALSE(p.vedlejsi().isVisibleTo(okno.get()));
    EXPECT_EQ(p.hlavni().text(), model->paticka().hlavni->titulek);
    p.preskocit().click();
    EXPECT_EQ(model->krok(), PruvodceKrok::zkusebniNahravka);
}

// Return presses the button that has the focus, also where the primary one
// is disabled: "Zpět" on the rules step goes back.
TEST_F(PatickaTest, ReturnPressesTheFocusedButton) {
    PruvodcePatickaView& p = otevri(PruvodceKrok::pravidla);
    EXPECT_FALSE(p.hlavni().isEnabled());
    p.zpet().setFocus();
    EXPECT_FALSE(p.returnPlati());
    stiskni(Qt::Key_Return);
    EXPECT_EQ(model->krok(), PruvodceKrok::zvukOstatnich);
}

}  // namespace
}  // namespace kvelo
