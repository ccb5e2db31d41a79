#include "ui/nastaveni/SekceSpousteni.h"

#include "core/Nastaveni.h"
#include "startup/Spousteni.h"

#include "TestovaciDomov.h"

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
        Nastaveni::domena().odeber(Spousteni::klicVolba());
        Nastaveni::domena().odeber(Spousteni::klicCesta());
    }

    static QString poznamka(const SekceSpousteni& s) {
        return s.poznamka()->isVisibleTo(&s) ? s.poznamka()->text() : QString();
    }
};

TEST_F(SekceSpousteniTest, TheSwitchWritesTheEntryAndTellsWhatWentWrong) {
    SekceSpousteni s;
    EXPECT_FALSE(s.prepinac()->isChecked());
    EXPECT_TRUE(poznamka(s).isEmpty());

    s.prepinac()->click();
    EXPECT_TRUE(s.prepinac()->isChecked());
    EXPECT_TRUE(QFile::exists(soubor));
    EXPECT_FALSE(s.radekCekani()->isVisibleTo(&s));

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

// The renders' fixed state: on, waiting for approval, and deaf to clicks.
TEST_F(SekceSpousteniTest, APreviewShowsItsStateAndChangesNothing) {
    SekceSpousteni s(StavSpousteni::cekaNaSchvaleni);
    EXPECT_TRUE(s.prepinac()->isChecked());
    EXPECT_TRUE(s.radekCekani()->isVisibleTo(&s));
    s.prepinac()->click();
    EXPECT_TRUE(s.prepinac()->isChecked());
    EXPECT_FALSE(QFile::exists(soubor));
    EXPECT_EQ(Spousteni::volba(), std::nullopt);
    EXPECT_TRUE(poznamka(s).isEmpty());
}

}  // namespace
}  // namespace kvelo
