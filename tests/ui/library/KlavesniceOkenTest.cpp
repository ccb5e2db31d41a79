#include "ui/nastaveni/NastaveniObecne.h"
#include "ui/nastaveni/NastaveniProjekty.h"
#include "ui/nastaveni/OknoNastaveni.h"

#include "koren/AppStav.h"
#include "koren/ZapojOvladac.h"
#include "nahrady/PruvodceNahradniSluzby.h"
#include "snimky/ukazky/UkazkyPripojeni.h"
#include "store/Projekty.h"
#include "ui/ai/PripojitAIView.h"
#include "ui/hlaseni/OknoHlaseni.h"
#include "ui/library/KNPaleta.h"
#include "ui/library/KnihovnaOkno.h"
#include "ui/okna/SpravceOken.h"
#include "ui/pruvodceokno/OknoPruvodce.h"

#include "KnihovnaNaDisku.h"
#include "KoloTabem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <memory>

namespace kvelo {
namespace {

// The settings window over a library with one project and the AI tab's
// sample clients, its settings in a domain of their own.
class KlavesniceOkenTest : public test::KnihovnaNaDisku {
protected:
    void SetUp() override {
        test::KnihovnaNaDisku::SetUp();
        Projekt p;
        p.nazev = QStringLiteral("Web");
        p.popis = QStringLiteral("Zákazník z Brna");
        p.barva = Projekty::paleta().first();
        bool hotovo = false;
        kn().pridejProjekt(p, [&hotovo] { hotovo = true; });
        ASSERT_TRUE(test::dockejSUdalostmi([&hotovo] { return hotovo; }));
        nastaveni_.nastavPripojeniAI(ai_.get());
    }

    std::unique_ptr<DomenaNastaveni> d_ = DomenaNastaveni::otevri(
        "test.klavesnice." + QUuid::createUuid().toString(QUuid::WithoutBraces));
    Nastaveni n_{*d_};
    // The claude program here, so that the naming level shows its picker.
    ModelNastaveni nastaveni_{n_, std::nullopt, nullptr, &model(), [] { return true; }};
    std::shared_ptr<PAModel> ai_ = ukazkaPripojeni(UkazkaPripojeni::klienti);
};

using test::koloTabem;
using test::popisOvladace;
using test::popisOvladacu;

// The controls of a tab that the keyboard must reach: whatever takes the
// focus and shows, a group of choices once by its chosen button.
QList<QWidget*> ovladace(QWidget* tab, QWidget* okno) {
    QList<QWidget*> vysledek;
    for (QWidget* w : tab->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(okno) || !w->isEnabled() || w->focusProxy() != nullptr ||
            qobject_cast<QScrollBar*>(w)) {
            continue;
        }
        if (auto* b = qobject_cast<QAbstractButton*>(w);
            b && b->group() && b->group()->exclusive()) {
            QAbstractButton* zvoleny = b->group()->checkedButton() != nullptr
                                           ? b->group()->checkedButton()
                                           : b->group()->buttons().constFirst();
            if (b == zvoleny) {
                vysledek << w;
            }
            continue;
        }
        if (w->focusPolicy() & Qt::TabFocus) {
            vysledek << w;
        }
    }
    return vysledek;
}

QToolButton* tlacitkoZalozky(NastaveniOkno& okno, KNZalozka z) {
    for (QToolButton* b : okno.findChildren<QToolButton*>()) {
        if (b->defaultAction() == okno.akce(z)) {
            return b;
        }
    }
    return nullptr;
}

// In every tab Tab goes from the tab's toolbar button through each of its
// controls and back round, inside the window, and Shift+Tab goes the same
// way back: the AI tab's clients too, past the multi-line fields (which
// keep their text), a choice entered on what is chosen, a project's colour
// on its swatches.
TEST_F(KlavesniceOkenTest, TabAndShiftTabGoRoundEveryTabInsideTheWindow) {
    n_.zapis(PolozkyNastaveni::rezim, RezimDetekce::zeptat);
    n_.zapis(PolozkyNastaveni::slovnik, QStringLiteral("Kvelo"));
    NastaveniOkno okno(nastaveni_, KNZalozka::obecne);
    okno.show();
    QApplication::setActiveWindow(&okno);
    for (KNZalozka z : vsechnyZalozky()) {
        SCOPED_TRACE(nazevZalozky(z).toStdString());
        QTest::keyClick(&okno, static_cast<Qt::Key>(Qt::Key_1 + static_cast<int>(z)),
                        Qt::AltModifier);
        ASSERT_EQ(okno.zalozka(), z);
        QWidget* tab = okno.obsah(z);
        if (auto* ai = qobject_cast<PripojitAIView*>(tab)) {
            ASSERT_TRUE(test::dockejSUdalostmi([&] { return !ai->radky().isEmpty(); }));
        }
        if (auto* projekty = qobject_cast<NastaveniProjekty*>(tab)) {
            ASSERT_TRUE(test::dockejSUdalostmi([&] { return projekty->editorJeVidet(); }));
        }
        QCoreApplication::processEvents();
        QToolButton* zacatek = tlacitkoZalozky(okno, z);
        ASSERT_NE(zacatek, nullptr);
        zacatek->setFocus(Qt::TabFocusReason);

        QString chyba;
        const QList<QWidget*> vpred = koloTabem(zacatek, true, chyba);
        ASSERT_TRUE(chyba.isEmpty()) << chyba.toStdString() << "\n"
                                     << popisOvladacu(vpred).toStdString();
        QList<QWidget*> zpet = koloTabem(zacatek, false, chyba);
        ASSERT_TRUE(chyba.isEmpty()) << chyba.toStdString() << "\n"
                                     << popisOvladacu(zpet).toStdString();
        std::reverse(zpet.begin(), zpet.end());
        EXPECT_EQ(zpet, vpred) << "Tab: " << popisOvladacu(vpred).toStdString()
                               << "\nShift+Tab back: " << popisOvladacu(zpet).toStdString();

        const QList<QWidget*> ocekavane = ovladace(tab, &okno);
        EXPECT_FALSE(ocekavane.isEmpty());
        for (QWidget* w : ocekavane) {
            EXPECT_TRUE(vpred.contains(w))
                << popisOvladace(w).toStdString()
                << " is never reached: " << popisOvladacu(vpred).toStdString();
        }
        for (QWidget* w : vpred) {
            EXPECT_TRUE(tab->isAncestorOf(w) || w->parentWidget() == zacatek->parentWidget())
                << popisOvladace(w).toStdString() << " is neither in the tab nor its toolbar";
        }

        if (auto* obecne = qobject_cast<NastaveniObecne*>(tab)) {
            const auto volba = std::find_if(vpred.begin(), vpred.end(), [&](QWidget* w) {
                return obecne->rezim()->buttons().contains(qobject_cast<QAbstractButton*>(w));
            });
            ASSERT_NE(volba, vpred.end());
            EXPECT_EQ(*volba, obecne->rezim()->checkedButton())
                << "Tab came into the choice on " << popisOvladace(*volba).toStdString();
        }
        if (auto* projekty = qobject_cast<NastaveniProjekty*>(tab)) {
            EXPECT_TRUE(vpred.contains(projekty->findChild<KNPaleta*>()))
                << "the colour is no stop: " << popisOvladacu(vpred).toStdString();
            EXPECT_EQ(projekty->popis()->toPlainText(), QStringLiteral("Zákazník z Brna"));
            EXPECT_FALSE(projekty->ulozit()->isEnabled());
        }
    }
    EXPECT_EQ(n_.cti(PolozkyNastaveni::slovnik), QStringLiteral("Kvelo"));
}

// The project's colour by keys: the arrows choose the swatch beside, Home
// and End the first and the last, and the choice waits for "Uložit".
TEST_F(KlavesniceOkenTest, TheProjectsColourIsChosenByKeys) {
    NastaveniOkno okno(nastaveni_, KNZalozka::projekty);
    okno.show();
    QApplication::setActiveWindow(&okno);
    auto* tab = qobject_cast<NastaveniProjekty*>(okno.obsah(KNZalozka::projekty));
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return tab->editorJeVidet(); }));
    auto* paleta = tab->findChild<KNPaleta*>();
    ASSERT_NE(paleta, nullptr);
    paleta->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(paleta->hasFocus());
    const QStringList& barvy = Projekty::paleta();
    struct Krok {
        Qt::Key klavesa;
        qsizetype potom;
    };
    for (const Krok& k :
         {Krok{Qt::Key_Right, 1}, Krok{Qt::Key_Down, 2}, Krok{Qt::Key_Left, 1},
          Krok{Qt::Key_End, barvy.size() - 1}, Krok{Qt::Key_Right, barvy.size() - 1},
          Krok{Qt::Key_Home, 0}, Krok{Qt::Key_Up, 0}}) {
        QTest::keyClick(paleta, k.klavesa);
        EXPECT_EQ(paleta->vybrana().toUpper(), barvy.at(k.potom).toUpper())
            << QKeySequence(k.klavesa).toString().toStdString();
    }
    QTest::keyClick(paleta, Qt::Key_End);
    EXPECT_TRUE(tab->ulozit()->isEnabled());
    EXPECT_EQ(paleta->accessibleDescription(), KNPaleta::nazev(barvy.last()));
}

// The main menu's keys work in the windows that show no menu bar: Ctrl+O in
// the problem report and in the guide opens the library.
TEST_F(KlavesniceOkenTest, CtrlOOpensTheLibraryFromTheReportAndTheGuide) {
    zapojOvladac();
    NahradniPruvodce pruvodce = nahradniSluzby();
    SpravceOken okna(
        AppStav::shared().modelyOken(), []() -> KnihovnaModel& { return model(); },
        SpravceOken::Lista{}, [this]() -> ModelNastaveni& { return nastaveni_; });
    okna.nastavSluzbyPruvodce([&pruvodce] { return pruvodce.sluzby; });
    struct Okno {
        const char* nazev;
        std::function<QWidget*()> otevri;
    };
    const Okno oknaBezMenu[] = {
        {"the problem report",
         [&] {
             okna.otevriHlaseni(QString());
             return OknoHlaseni::okno();
         }},
        {"the guide",
         [&] {
             okna.otevriPruvodce(false);
             return PruvodceOkno::okno();
         }},
    };
    for (const Okno& o : oknaBezMenu) {
        SCOPED_TRACE(o.nazev);
        QWidget* okno = o.otevri();
        ASSERT_NE(okno, nullptr);
        QApplication::setActiveWindow(okno);
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return okno->isActiveWindow(); }));
        QTest::keyClick(okno, Qt::Key_O, Qt::ControlModifier);
        // The window opened here goes with the test, which made its model.
        const std::unique_ptr<KnihovnaOkno> knihovna(KnihovnaOkno::existujici());
        EXPECT_TRUE(knihovna && knihovna->isVisible());
        okno->close();
        QApplication::processEvents();
    }
}

}  // namespace
}  // namespace kvelo
