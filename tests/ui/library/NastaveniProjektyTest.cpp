#include "ui/nastaveni/NastaveniProjekty.h"

#include "ui/VzhledAplikace.h"
#include "ui/nastaveni/OknoNastaveni.h"
#include "ui/spolecne/LiTlacitko.h"
#include "ui/spolecne/LiVzhled.h"

#include "store/Projekty.h"

#include "KnihovnaNaDisku.h"
#include "Kontrast.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QUuid>

#include <cmath>

namespace kvelo {
namespace {

TEST(NovyNazevProjektu, TakesTheFirstFreeNumber) {
    struct Pripad {
        QStringList existujici;
        QString novy;
    };
    const Pripad pripady[] = {
        {{}, "Nový projekt"},
        {{"Nový projekt"}, "Nový projekt 2"},
        {{"Nový projekt", "Nový projekt 2"}, "Nový projekt 3"},
        {{"Nový projekt 2"}, "Nový projekt"},
        // The same name in decomposed letters.
        {{QString("Nový projekt").normalized(QString::NormalizationForm_D)}, "Nový projekt 2"},
    };
    for (const Pripad& p : pripady) {
        EXPECT_EQ(ModelProjektu::novyNazev(p.existujici), p.novy)
            << p.existujici.join(", ").toStdString();
    }
}

// The tab over the temporary library, its removal question answered.
class NastaveniProjektyTest : public test::KnihovnaNaDisku {
protected:
    std::unique_ptr<DomenaNastaveni> d_ = DomenaNastaveni::otevri(
        "test.projekty." + QUuid::createUuid().toString(QUuid::WithoutBraces));
    Nastaveni n_{*d_};
    ModelNastaveni nastaveni_{n_};
    ModelProjektu model_{nastaveni_, model()};

    std::unique_ptr<NastaveniProjekty> tab() {
        auto t = std::make_unique<NastaveniProjekty>(model_);
        t->show();
        return t;
    }

    static void pridej(const QString& nazev, bool duverny = false,
                       const QString& barva = Projekty::paleta().first()) {
        Projekt p;
        p.nazev = nazev;
        p.barva = barva;
        p.duverny = duverny;
        bool hotovo = false;
        kn().pridejProjekt(p, [&hotovo] { hotovo = true; });
        ASSERT_TRUE(test::dockejSUdalostmi([&hotovo] { return hotovo; }));
    }

    static QStringList ulozeneNazvy() {
        QFile f(Cesty::projektyJSON());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList nazvy;
        for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array()) {
            nazvy.append(v.toObject().value("nazev").toString());
        }
        return nazvy;
    }
};

// A row holds the project's name alone (its count is drawn in a column at
// the right edge), and two lines of keywords fit their field without a
// scroll bar.
TEST_F(NastaveniProjektyTest, RowsAndFieldsShowTheirContentWhole) {
    pridej("Autoklub");
    ulozeny(novy("Schůzka", "Autoklub"));
    ulozeny(novy("Porada", "Autoklub"));
    auto t = tab();
    t->vyber(QString("Autoklub"));
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return t->seznam()->count() == 1; }));
    const QListWidgetItem* radek = t->seznam()->item(0);
    EXPECT_EQ(radek->text(), "Autoklub");
    EXPECT_TRUE(radek->isSelected());

    t->slova()->setPlainText("Jméno\nFirma");
    QCoreApplication::processEvents();
    EXPECT_FALSE(t->slova()->verticalScrollBar()->isVisible());
}

// The selected project is a rounded tint inside the list's card, as the
// library's project list has it, not a bar with square corners, and its dot
// stands out of it at 3:1 at least, a light blue one included. In both
// schemes.
TEST_F(NastaveniProjektyTest, TheSelectedRowIsRoundedAndItsDotStandsOut) {
    const QColor modra(0x4D9BFF);
    pridej("Autoklub", false, modra.name());
    ModelNastaveni nastaveni(n_, std::nullopt, nullptr, &model());
    NastaveniOkno okno(nastaveni, KNZalozka::projekty);
    auto* t = qobject_cast<NastaveniProjekty*>(okno.obsah(KNZalozka::projekty));
    ASSERT_NE(t, nullptr);
    okno.show();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return t->seznam()->count() == 1; }));
    t->vyber(QString("Autoklub"));
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return t->seznam()->item(0)->isSelected(); }));
    for (const bool tmava : {false, true}) {
        SCOPED_TRACE(tmava ? "dark" : "light");
        okno.setPalette(paletaAplikace(tmava));
        QCoreApplication::processEvents();
        const QRect r = t->seznam()->visualItemRect(t->seznam()->item(0));
        const QImage obraz = t->seznam()->viewport()->grab().toImage();
        const qreal m = obraz.devicePixelRatio();
        const auto bod = [m](int x, int y) { return QPoint(int(x * m), int(y * m)); };
        const QColor vyber = obraz.pixelColor(bod(r.right() - 12, r.center().y()));
        EXPECT_EQ(obraz.pixelColor(bod(r.left(), r.top())),
                  obraz.pixelColor(bod(r.left(), r.top() - 2)))
            << "the selection fills its corner";

        QRect tecka;
        for (int y = int(r.top() * m); y < int(r.bottom() * m); ++y) {
            for (int x = int(r.left() * m); x < int((r.left() + 40) * m); ++x) {
                if (test::kontrast(obraz.pixelColor(x, y), modra) < 1.1 &&
                    std::abs(obraz.pixelColor(x, y).hue() - modra.hue()) < 10) {
                    tecka |= QRect(x, y, 1, 1);
                }
            }
        }
        ASSERT_FALSE(tecka.isEmpty()) << "no dot";
        const int okoli = int(3 * m);
        EXPECT_GE(
            test::nejvyssiKontrast(obraz, tecka.adjusted(-okoli, -okoli, okoli, okoli), vyber),
            3.0);
    }
}

// Without a project the tab is an empty state as the library's panes have
// one: no empty list, the explanation centred in a card as high as the tab,
// and under it the main action, which adds the first project; once there is
// one, the list is back with it selected.
TEST_F(NastaveniProjektyTest, AnEmptyLibraryExplainsProjectsAndOffersTheFirst) {
    auto t = tab();
    t->resize(LiMiryNastaveni::sirka, 540);
    QApplication::processEvents();
    EXPECT_FALSE(t->editorJeVidet());
    EXPECT_TRUE(t->prazdno()->text().startsWith("Projekty jsou složky pro přepisy."));
    EXPECT_FALSE(t->odebrat()->isEnabled());
    EXPECT_FALSE(t->sloupecSeznamu()->isVisible());
    ASSERT_TRUE(t->prazdno()->isVisible());
    const QRect zprava(t->prazdno()->mapTo(t.get(), QPoint()), t->prazdno()->size());
    EXPECT_TRUE(t->prazdno()->alignment() & Qt::AlignHCenter);
    EXPECT_NEAR(zprava.center().x(), t->width() / 2, 2);
    EXPECT_GT(zprava.top(), t->height() / 4);
    EXPECT_LT(zprava.bottom(), t->height() * 3 / 4);
    auto* karta = qobject_cast<QGroupBox*>(t->prazdno()->parentWidget()->parentWidget());
    ASSERT_NE(karta, nullptr);
    EXPECT_GT(karta->height(), t->height() * 3 / 4);

    LiTlacitko* novy = t->novy();
    ASSERT_TRUE(novy->isVisible());
    EXPECT_EQ(novy->text(), "Nový projekt");
    // The explanation names the button as it reads.
    EXPECT_TRUE(t->prazdno()->text().contains("„" + novy->text() + "“"))
        << t->prazdno()->text().toStdString();
    EXPECT_EQ(novy->styl().druh, LiStyl::Druh::plny);
    EXPECT_GT(novy->mapTo(t.get(), QPoint()).y(), zprava.bottom());
    EXPECT_NEAR(novy->mapTo(t.get(), QPoint()).x() + novy->width() / 2, t->width() / 2, 2);
    novy->click();
    ASSERT_TRUE(test::dockejSUdalostmi(
        [&] { return t->editorJeVidet() && t->nazev()->text() == "Nový projekt"; }));
    EXPECT_TRUE(t->sloupecSeznamu()->isVisible());
    EXPECT_EQ(t->seznam()->count(), 1);
}

// The remove button says it is off in both looks: drawn fainter than when
// it is on, in the light and in the dark palette alike.
TEST_F(NastaveniProjektyTest, TheRemoveButtonLooksOffInBothSchemes) {
    ModelNastaveni nastaveni(n_, std::nullopt, nullptr, &model());
    NastaveniOkno okno(nastaveni, KNZalozka::projekty);
    auto* t = qobject_cast<NastaveniProjekty*>(okno.obsah(KNZalozka::projekty));
    ASSERT_NE(t, nullptr);
    okno.show();
    ASSERT_FALSE(t->odebrat()->isEnabled());
    // How far the button's pixels stand from its background, summed.
    const auto inkoust = [](QWidget* tlacitko) {
        const QImage obraz = tlacitko->grab().toImage();
        const QColor pozadi = obraz.pixelColor(0, 0);
        double soucet = 0;
        for (int y = 0; y < obraz.height(); ++y) {
            for (int x = 0; x < obraz.width(); ++x) {
                const QColor c = obraz.pixelColor(x, y);
                soucet += std::abs(c.lightnessF() - pozadi.lightnessF()) * c.alphaF();
            }
        }
        return soucet;
    };
    for (const bool tmava : {false, true}) {
        okno.setPalette(paletaAplikace(tmava));
        const double vypnute = inkoust(t->odebrat());
        t->odebrat()->setEnabled(true);
        const double zapnute = inkoust(t->odebrat());
        t->odebrat()->setEnabled(false);
        EXPECT_GT(zapnute, 0) << (tmava ? "dark" : "light");
        EXPECT_LT(vypnute, zapnute * 0.7)
            << (tmava ? "dark" : "light") << ": " << vypnute << " against " << zapnute;
    }
}

// The tab in the settings window has the shared look's shapes: the list a
// card with rounded corners, the text areas with a one-line field's corners
// and, two lines of keywords fitting theirs without a scroll bar, "+" and
// "−" in the text's contrast. In both schemes.
TEST_F(NastaveniProjektyTest, TheListAndFieldsHaveTheCardsAndFieldsShapes) {
    pridej("Autoklub");
    ModelNastaveni nastaveni(n_, std::nullopt, nullptr, &model());
    NastaveniOkno okno(nastaveni, KNZalozka::projekty);
    auto* t = qobject_cast<NastaveniProjekty*>(okno.obsah(KNZalozka::projekty));
    ASSERT_NE(t, nullptr);
    okno.show();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return t->seznam()->count() == 1; }));
    t->vyber(QString("Autoklub"));
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return t->editorJeVidet(); }));

    for (const bool tmava : {false, true}) {
        SCOPED_TRACE(tmava ? "dark" : "light");
        okno.setPalette(paletaAplikace(tmava));
        QCoreApplication::processEvents();

        // Outside a rounded corner lies the window's ground; inside, the
        // card's. Square corners fill both pixels alike.
        const QImage seznam = t->seznam()->grab().toImage();
        const qreal m = seznam.devicePixelRatio();
        EXPECT_NE(seznam.pixelColor(int(2 * m), int(2 * m)),
                  seznam.pixelColor(int(12 * m), seznam.height() - int(12 * m)))
            << "a square-cornered list";

        // A text area's corner is a one-line field's (none with the focus
        // ring).
        if (QWidget* fokus = QApplication::focusWidget()) {
            fokus->clearFocus();
        }
        const QImage nazev = t->nazev()->grab().toImage();
        for (QPlainTextEdit* pole : {t->popis(), t->slova()}) {
            const QImage obraz = pole->grab().toImage();
            for (const QPoint bod : {QPoint(1, 1), QPoint(2, 2), QPoint(1, 3)}) {
                EXPECT_EQ(obraz.pixelColor(bod * m), nazev.pixelColor(bod * m))
                    << pole->accessibleName().toStdString() << " at " << bod.x() << "," << bod.y();
            }
        }

        t->slova()->setPlainText("Jméno\nFirma");
        QCoreApplication::processEvents();
        EXPECT_EQ(t->slova()->verticalScrollBar()->maximum(), 0) << "two lines scroll";

        for (QToolButton* b : {t->pridat(), t->odebrat()}) {
            b->setEnabled(true);
            const QImage obraz = b->grab().toImage();
            const QColor pozadi = obraz.pixelColor(0, 0);
            double nejvic = 0;
            for (int y = 0; y < obraz.height(); ++y) {
                for (int x = 0; x < obraz.width(); ++x) {
                    nejvic = std::max(nejvic, test::kontrast(obraz.pixelColor(x, y), pozadi));
                }
            }
            EXPECT_GE(nejvic, 4.5) << b->accessibleName().toStdString();
        }
    }
}

TEST_F(NastaveniProjektyTest, AddingTakesTheNextFreeNameWithItsFolder) {
    pridej("Nový projekt");
    pridej("Nový projekt 2");
    auto t = tab();
    EXPECT_EQ(t->vybrany(), "Nový projekt");
    t->pridat()->click();
    ASSERT_TRUE(test::dockejSUdalostmi(
        [&] { return t->editorJeVidet() && t->nazev()->text() == "Nový projekt 3"; }));
    EXPECT_EQ(t->vybrany(), "Nový projekt 3");
    EXPECT_TRUE(QDir(Cesty::prepisy() + "/Nový projekt 3").exists());
    EXPECT_EQ(ulozeneNazvy().count("Nový projekt 3"), 1);
    EXPECT_EQ(kn().projekt("Nový projekt 3")->barva, Projekty::paleta().at(2));
}

TEST_F(NastaveniProjektyTest, TheThirteenthProjectStartsThePaletteAgain) {
    for (int i = 0; i < 12; ++i) {
        pridej(QString("P%1").arg(i));
    }
    auto t = tab();
    t->pridat()->click();
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return kn().projekt("Nový projekt").has_value(); }));
    EXPECT_EQ(kn().projekt("Nový projekt")->barva, Projekty::paleta().at(0));
}

TEST_F(NastaveniProjektyTest, ADuplicateNameIsRefusedAndTheSelectionStays) {
    pridej("Porada");
    pridej("Web");
    auto t = tab();
    t->vyber(QString("Web"));
    t->nazev()->setText("Web ");
    EXPECT_TRUE(t->ulozit()->isEnabled());
    EXPECT_TRUE(t->zahodit()->isEnabled());
    t->nazev()->setText("Porada");
    t->ulozit()->click();
    EXPECT_EQ(t->paticka()->text(), "Projekt „Porada“ už existuje. Vyber jiný název.");
    EXPECT_EQ(t->vybrany(), "Web");
    EXPECT_TRUE(t->ulozit()->isEnabled());

    t->nazev()->setText("   ");
    EXPECT_FALSE(t->ulozit()->isEnabled());
    EXPECT_TRUE(t->zahodit()->isEnabled());
    t->zahodit()->click();
    EXPECT_EQ(t->nazev()->text(), "Web");
    EXPECT_FALSE(t->zahodit()->isEnabled());
}

// A confidential project's transcripts would be seen by AI in
// "Nezařazeno": its removal is not offered. The user is told why before
// anything is asked, and the project stays; a project that can go is asked
// about with what will happen to it, and goes.
TEST_F(NastaveniProjektyTest, AConfidentialProjectWithTranscriptsIsNotOfferedForRemoval) {
    pridej("Tajne", true);
    ulozeny(novy("Schůzka", "Tajne"));
    auto t = tab();
    t->vyber(QString("Tajne"));
    EXPECT_TRUE(t->duverny()->isChecked());
    t->odebrat()->click();
    ASSERT_EQ(dialogy.otazky.size(), 1);
    EXPECT_TRUE(dialogy.otazky.first().titulek.startsWith("Projekt je důvěrný"));
    EXPECT_TRUE(dialogy.otazky.first().varovani);
    EXPECT_TRUE(dialogy.otazky.first().tlacitka.isEmpty());
    EXPECT_FALSE(t->paticka()->text().startsWith("Projekt je důvěrný"));
    EXPECT_TRUE(kn().projekt("Tajne").has_value());

    pridej("Prazdny");
    t->vyber(QString("Prazdny"));
    t->odebrat()->click();
    ASSERT_EQ(dialogy.otazky.size(), 2);
    EXPECT_EQ(dialogy.otazky.last().titulek, "Odebrat projekt „Prazdny“?");
    EXPECT_EQ(dialogy.otazky.last().zprava, "Prázdná složka projektu se smaže.");
    EXPECT_EQ(dialogy.otazky.last().tlacitka, (QStringList{"Odebrat", "Zrušit"}));
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !kn().projekt("Prazdny").has_value(); }));
}

// What was typed into the editor is stored as every setting is: when the
// user leaves the tab for another (the settings window stacks its tabs) and
// when the window closes, not only by "Uložit".
TEST_F(NastaveniProjektyTest, TypedTextIsStoredWhenTheTabIsLeftOrTheWindowCloses) {
    pridej("Web");
    QStackedWidget okno;
    auto* t = new NastaveniProjekty(model_);
    okno.addWidget(t);
    okno.addWidget(new QWidget);
    okno.show();
    t->vyber(QString("Web"));

    const auto ulozeno = [](const QString& popis, const QStringList& slova) {
        return test::dockejSUdalostmi([&] {
            const std::optional<Projekt> p = kn().projekt("Web");
            return p && p->popis == popis && p->klicovaSlova == slova;
        });
    };
    t->popis()->setPlainText("Zákazník z Brna");
    okno.setCurrentIndex(1);
    // Back at once, before the library has published the store: the text
    // stays, and then it is what is stored.
    okno.setCurrentIndex(0);
    EXPECT_EQ(t->popis()->toPlainText(), "Zákazník z Brna");
    EXPECT_TRUE(ulozeno("Zákazník z Brna", {}));
    EXPECT_EQ(t->popis()->toPlainText(), "Zákazník z Brna");
    EXPECT_FALSE(t->ulozit()->isEnabled());

    t->slova()->setPlainText("brno, web");
    okno.close();
    EXPECT_TRUE(ulozeno("Zákazník z Brna", {"brno", "web"}));
}

// What was typed is stored when another project is picked in the list or a
// new one is added, as when the tab is left. What is typed into the next
// project before the store is published stays. A store that is refused
// keeps its project selected, with the refusal.
TEST_F(NastaveniProjektyTest, TypedTextIsStoredWhenAnotherProjectIsPicked) {
    pridej("Porada");
    pridej("Web");
    auto t = tab();
    t->vyber(QString("Web"));
    const auto klikni = [&](const QString& nazev) {
        for (int i = 0; i < t->seznam()->count(); ++i) {
            QListWidgetItem* radek = t->seznam()->item(i);
            if (radek->data(Qt::UserRole).toString() == nazev) {
                QTest::mouseClick(t->seznam()->viewport(), Qt::LeftButton, {},
                                  t->seznam()->visualItemRect(radek).center());
                return;
            }
        }
        ADD_FAILURE() << "no row " << nazev.toStdString();
    };
    const auto vybranyRadek = [&] {
        const QList<QListWidgetItem*> vybrane = t->seznam()->selectedItems();
        return vybrane.size() == 1 ? vybrane.first()->data(Qt::UserRole).toString() : QString();
    };

    t->popis()->setPlainText("Zákazník z Brna");
    klikni("Porada");
    EXPECT_EQ(t->vybrany(), "Porada");
    EXPECT_EQ(t->nazev()->text(), "Porada");
    t->popis()->setPlainText("Každé pondělí");
    ASSERT_TRUE(test::dockejSUdalostmi([] {
        const std::optional<Projekt> p = kn().projekt("Web");
        return p && p->popis == "Zákazník z Brna";
    }));
    EXPECT_EQ(t->vybrany(), "Porada");
    EXPECT_EQ(t->popis()->toPlainText(), "Každé pondělí");

    t->pridat()->click();
    ASSERT_TRUE(test::dockejSUdalostmi([&] {
        const std::optional<Projekt> p = kn().projekt("Porada");
        return p && p->popis == "Každé pondělí" && t->vybrany() == "Nový projekt" &&
               t->editorJeVidet() && t->nazev()->text() == "Nový projekt";
    }));

    t->nazev()->setText("Web");
    klikni("Porada");
    EXPECT_EQ(t->vybrany(), "Nový projekt");
    EXPECT_EQ(vybranyRadek(), "Nový projekt");
    EXPECT_EQ(t->nazev()->text(), "Web");
    EXPECT_EQ(t->paticka()->text(), "Projekt „Web“ už existuje. Vyber jiný název.");
    EXPECT_TRUE(kn().projekt("Nový projekt").has_value());
}

}  // namespace
}  // namespace kvelo
