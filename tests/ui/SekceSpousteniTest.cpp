#include "ui/nastaveni/SekceSpousteni.h"

#include "core/KliceNastaveni.h"
#include "core/Nastaveni.h"
#include "startup/Spousteni.h"

#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>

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
    EXPECT_TRUE(stavPolozky(s).endsWith(" spustí Kvelo po přihlášení.")) << stavPolozky(s).toStdString();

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
    EXPECT_EQ(stavPolozky(s), "Položka ~/.config/autostart/kvelo.desktop je skrytá (Hidden=true), "
                              "takže se Kvelo po přihlášení nespustí.");
    s.prepinac()->click();
    EXPECT_FALSE(s.prepinac()->isChecked());
    EXPECT_FALSE(QFile::exists(soubor));
    EXPECT_EQ(Spousteni::volba(), std::nullopt);
    EXPECT_TRUE(poznamka(s).isEmpty());
}

}  // namespace
}  // namespace kvelo
