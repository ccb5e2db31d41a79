#include "ui/pruvodce/PruvodceKrokProjekty.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodcePoznamka.h"

#include "KrokPruvodceTestu.h"
#include "TextyKroku.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace kvelo {
namespace {

using ProjektyTest = test::KrokPruvodceTestu;

// Eight existing projects: the note names the first six. A typed name is
// created once on continuing; the fields empty, the note names it, and
// going back and on again creates nothing.
TEST_F(ProjektyTest, ExistingProjectsAreNamedAndATypedOneIsCreatedOnce) {
    n.nastaveni->projekty = {"A", "B", "C", "D", "E", "F", "G", "H"};
    otevri(PruvodceKrok::projekty);
    PruvodceKrokProjekty& k = ukaz(new PruvodceKrokProjekty(*model));
    EXPECT_EQ(test::textyPoznamek(*okno),
              (QStringList{"Už máš: A, B, C, D, E, F.", PruvodceText::projektyPoznamka()}));
    ASSERT_EQ(k.pole().size(), 5);
    EXPECT_EQ(k.pole()[0]->placeholderText(), QStringLiteral("např. Nový web"));
    EXPECT_EQ(k.pole()[4]->accessibleName(), QStringLiteral("Projekt 5"));

    // Typed as a keyboard delivers it (QTest types only ASCII).
    QKeyEvent psani(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("Nábor"));
    QApplication::sendEvent(k.pole()[1], &psani);
    EXPECT_EQ(model->projektyPole().value(1), QStringLiteral("Nábor"));
    model->proved(model->paticka().hlavni->akce);
    EXPECT_EQ(n.nastaveni->projekty.count(QStringLiteral("Nábor")), 1);
    EXPECT_TRUE(k.pole()[1]->text().isEmpty());

    model->zpet();
    ASSERT_EQ(model->krok(), PruvodceKrok::projekty);
    model->proved(model->paticka().hlavni->akce);
    EXPECT_EQ(n.nastaveni->projekty.count(QStringLiteral("Nábor")), 1);
    EXPECT_EQ(n.nastaveni->projekty.size(), 9);
}

// A list that cannot be saved: the reason shows above the notes as a
// warning, and the typed name stays in its field.
TEST_F(ProjektyTest, AListThatCannotBeSavedShowsWhyAndKeepsTheName) {
    n.nastaveni->chybaZalozeni = QStringLiteral("Disk je plný.");
    otevri(PruvodceKrok::projekty);
    PruvodceKrokProjekty& k = ukaz(new PruvodceKrokProjekty(*model));
    model->nastavProjektyPole({QStringLiteral("Nábor")});
    model->proved(model->paticka().hlavni->akce);
    EXPECT_EQ(k.pole()[0]->text(), QStringLiteral("Nábor"));
    EXPECT_EQ(test::textyPoznamek(*okno),
              (QStringList{QStringLiteral("Disk je plný."), PruvodceText::projektyPoznamka()}));
    const QList<PruvodcePoznamka*> poznamky = k.findChildren<PruvodcePoznamka*>();
    ASSERT_FALSE(poznamky.isEmpty());
    EXPECT_TRUE(poznamky.first()->varovani());

    n.nastaveni->chybaZalozeni.reset();
    model->proved(model->paticka().hlavni->akce);
    EXPECT_EQ(test::textyPoznamek(*okno),
              (QStringList{QStringLiteral("Už máš: Nábor."), PruvodceText::projektyPoznamka()}));
}

TEST_F(ProjektyTest, WithoutProjectsOnlyTheSettingsNoteShows) {
    otevri(PruvodceKrok::projekty);
    ukaz(new PruvodceKrokProjekty(*model));
    EXPECT_EQ(test::textyPoznamek(*okno), QStringList{PruvodceText::projektyPoznamka()});
}

}  // namespace
}  // namespace kvelo
