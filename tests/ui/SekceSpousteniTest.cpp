#include "ui/nastaveni/SekceSpousteni.h"

#include "SdilenyVzhled.h"
#include "ZacatekKresby.h"
#include "snimky/nahledy/Nahled.h"
#include "snimky/nahledy/Vykresleni.h"

#include "core/KliceNastaveni.h"
#include "core/Nastaveni.h"
#include "startup/Spousteni.h"

#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// The settings' launch-at-login row over a real autostart entry in a folder
// of the test's own; the stored choice is put back afterwards.
class SekceSpousteniTest : public ::testing::Test {
protected:
    const QString konfigurace = test::TestovaciDomov::aktualni().novaSlozka("plocha");
    const QString soubor = konfigurace + "/autostart/kvelo.desktop";

    void pouzij(const QString& program) {
        Spousteni::nahradSystem(spousteniAutostart(konfigurace, "kvelo", program));
    }

    void SetUp() override { pouzij("/usr/bin/kvelo"); }

    void TearDown() override {
        Spousteni::nahradSystem(nullptr);
        Nastaveni::domena().odeber(KliceNastaveni::spoustetPoPrihlaseni);
        Nastaveni::domena().odeber(KliceNastaveni::spoustetPoPrihlaseniCesta);
    }

    static QString poznamka(const SekceSpousteni& s) {
        return s.poznamka()->isVisibleTo(&s) ? s.poznamka()->text() : QString();
    }

    static QString stavPolozky(const SekceSpousteni& s) {
        return s.stavPolozky()->isVisibleTo(&s) ? s.stavPolozky()->text() : QString();
    }
};

TEST_F(SekceSpousteniTest, TheSwitchWritesTheEntryAndTellsWhatWentWrong) {
    SekceSpousteni s;
    EXPECT_FALSE(s.prepinac()->isChecked());
    EXPECT_TRUE(poznamka(s).isEmpty());

    s.prepinac()->click();
    EXPECT_TRUE(s.prepinac()->isChecked());
    EXPECT_TRUE(QFile::exists(soubor));
    EXPECT_TRUE(stavPolozky(s).endsWith(" spustí Kvelo po přihlášení."))
        << stavPolozky(s).toStdString();

    // Removed behind the application's back: shown off, with the way back.
    ASSERT_TRUE(QFile::remove(soubor));
    s.model().obnov();
    EXPECT_FALSE(s.prepinac()->isChecked());
    EXPECT_EQ(poznamka(s), "V\u00A0systému je spouštění vypnuté. Zapni ho přepínačem znovu.");

    // A program path that no entry can carry.
    pouzij("/opt/a\nb/kvelo");
    s.prepinac()->click();
    EXPECT_FALSE(s.prepinac()->isChecked());
    EXPECT_TRUE(poznamka(s).startsWith("Nepodařilo se to nastavit: ")) << poznamka(s).toStdString();

    pouzij("/usr/bin/kvelo");
    s.prepinac()->click();
    s.prepinac()->click();
    EXPECT_FALSE(s.prepinac()->isChecked());
    EXPECT_FALSE(QFile::exists(soubor));
    EXPECT_EQ(Spousteni::volba(), false);
    EXPECT_TRUE(poznamka(s).isEmpty());
}

// The entry as the desktop's start-up settings and the user leave it: the
// section says what it really does at login, and the switch is on only for
// an entry that starts this program.
TEST_F(SekceSpousteniTest, SaysWhatTheAutostartEntryReallyDoes) {
    const struct {
        const char* nazev;
        std::optional<QByteArray> obsah;
        const char* konec;
        bool zapnuto;
    } pripady[] = {
        {"none", std::nullopt, " neexistuje, takže se Kvelo po přihlášení nespustí.", false},
        {"ours", "[Desktop Entry]\nType=Application\nExec=\"/usr/bin/kvelo\"\n",
         " spustí Kvelo po přihlášení.", true},
        {"ours with arguments", "[Desktop Entry]\nExec=/usr/bin/kvelo --tray\n",
         " spustí Kvelo po přihlášení.", true},
        {"hidden", "[Desktop Entry]\nExec=\"/usr/bin/kvelo\"\nHidden=true\n",
         " je skrytá (Hidden=true), takže se Kvelo po přihlášení nespustí.", false},
        {"disabled by the desktop",
         "[Desktop Entry]\nExec=/usr/bin/kvelo\nX-GNOME-Autostart-enabled = false\n",
         " je vypnutá v\u00A0nastavení spouštění prostředí (X-GNOME-Autostart-enabled=false), "
         "takže se Kvelo po přihlášení nespustí.",
         false},
        {"another group's keys",
         "[Desktop Entry]\nExec=/usr/bin/kvelo\n[Desktop Action x]\nHidden=true\nExec=/x\n",
         " spustí Kvelo po přihlášení.", true},
        {"another program", "[Desktop Entry]\nExec=\"/opt/Stary Kvelo/kvelo\" --tray\n",
         " spouští jiný program: /opt/Stary Kvelo/kvelo.", false},
        {"no program", "[Desktop Entry]\nType=Application\n", " nespouští žádný program.", false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        QFile::remove(soubor);
        if (p.obsah) {
            ASSERT_TRUE(test::zapisSoubor(soubor, *p.obsah));
        }
        SekceSpousteni s;
        EXPECT_TRUE(stavPolozky(s).startsWith("Položka ")) << stavPolozky(s).toStdString();
        EXPECT_TRUE(stavPolozky(s).endsWith(p.konec)) << stavPolozky(s).toStdString();
        EXPECT_EQ(s.prepinac()->isChecked(), p.zapnuto);
        EXPECT_FALSE(stavPolozky(s).contains("Položky při přihlášení"));
    }
}

// The renders' fixed entry: shown as it is, and deaf to clicks.
TEST_F(SekceSpousteniTest, APreviewShowsItsEntryAndChangesNothing) {
    SekceSpousteni s(ModelSpousteni::ukazka(PolozkaSpousteni::Druh::skryta));
    EXPECT_FALSE(s.prepinac()->isChecked());
    EXPECT_EQ(stavPolozky(s),
              "Položka ~/.config/autostart/kvelo.desktop je skrytá (Hidden=true), "
              "takže se Kvelo po přihlášení nespustí.");
    s.prepinac()->click();
    EXPECT_FALSE(s.prepinac()->isChecked());
    EXPECT_FALSE(QFile::exists(soubor));
    EXPECT_EQ(Spousteni::volba(), std::nullopt);
    EXPECT_TRUE(poznamka(s).isEmpty());
}

// The launch-at-login section as its renders show it, in both schemes: a
// card of the shared look with the look's switch, its lines close under
// one another as in the settings window, and no band of empty card or
// ground above, between or below them wider than a card's padding.
TEST_F(SekceSpousteniTest, ItsRendersAreACardWithTheSharedSwitchAndNoGaps) {
    int nahledu = 0;
    for (const Nahled& n : nahledyPovoleni()) {
        if (n.obrazovka != QStringLiteral("spousteni")) {
            continue;
        }
        ++nahledu;
        QTemporaryDir slozka;
        vykresli(n, slozka.path(), [&n](QWidget& w, Schema schema) {
            SCOPED_TRACE((n.stav + "-" + nazevSchematu(schema)).toStdString());
            auto* sekce = w.findChild<SekceSpousteni*>();
            ASSERT_NE(sekce, nullptr);
            EXPECT_TRUE(test::veSdilenemVzhledu(*sekce));
            EXPECT_TRUE(test::veSdilenemVzhledu(*sekce->prepinac()));
            // The empty bands top to bottom: above the card, above each of
            // its lines, below the last one and below the card.
            // A line is what it paints, not its widget's height.
            QList<QRect> radky;
            for (QWidget* dite : sekce->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (dite->isVisible()) {
                    const auto [nahore, dole] = test::vyskaKresby(*dite, w);
                    radky << QRect(0, nahore, 1, dole - nahore);
                }
            }
            ASSERT_FALSE(radky.isEmpty());
            std::sort(radky.begin(), radky.end(),
                      [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
            const QRect karta = sekce->geometry();
            QList<std::pair<int, int>> mezery{{0, karta.top()}, {karta.top(), radky[0].top()}};
            for (qsizetype i = 1; i < radky.size(); ++i) {
                mezery.append({radky[i - 1].bottom() + 1, radky[i].top()});
            }
            mezery.append({radky.last().bottom() + 1, karta.bottom() + 1});
            mezery.append({karta.bottom() + 1, w.height()});
            for (const auto& [od, po] : mezery) {
                EXPECT_LE(po - od, LiMiryNastaveni::okraj) << "an empty band at y " << od;
            }
        });
    }
    EXPECT_EQ(nahledu, 2);
}

}  // namespace
}  // namespace kvelo
