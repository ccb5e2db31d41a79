/*
 * Checks how the naming level is chosen at the first start, which provider a level leads to, and
 * how recent topics are picked from transcripts. The level tests store settings, install or remove
 * the substitute claude and then ask Pojmenovani, so the shared settings are cleared before and
 * after each of them. The topic test works on a plain list and needs no settings.
 */
#include "naming/Pojmenovani.h"

#include "NahradniClaude.h"
#include "core/KliceNastaveni.h"
#include "core/Nastaveni.h"
#include "naming/ClaudeCLI.h"
#include "naming/ServerKvelo.h"
#include "wizard/PruvodceSouhlas.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

namespace NahradniClaude = test::NahradniClaude;

void vycistiNastaveni() {
    DomenaNastaveni& domena = Nastaveni::domena();
    for (const QString& klic :
         {KliceNastaveni::urovenPojmenovani, KliceNastaveni::pojmenovatPresClaude,
          KliceNastaveni::pruvodce::pojmenovaniVCloudu,
          KliceNastaveni::pruvodce::pojmenovaniVCloudDatum,
          KliceNastaveni::pruvodce::pojmenovaniVCloudZdroj}) {
        domena.odeber(klic);
    }
    // The switch is first turned off through the shared settings and its key removed afterwards.
    // The other order could leave the key stored, and "never stored" is a case of its own below.
    Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, false);
    domena.odeber(KliceNastaveni::pojmenovatPresClaude);
}

class PojmenovaniTest : public ::testing::Test {
protected:
    void SetUp() override { vycistiNastaveni(); }
    void TearDown() override {
        vycistiNastaveni();
        NahradniClaude::odinstaluj();
    }
};

TEST_F(PojmenovaniTest, FirstStartChoosesTheLevelOnceAndNeverCarriesConsentToTheService) {
    // An empty optional means that a value is not stored, which is different from a stored false.
    // The first three values are the starting state and the last three the expected one.
    struct Pripad {
        const char* nazev;
        std::optional<bool> prepinac;
        bool claude;
        std::optional<bool> souhlas;
        QString uroven;
        std::optional<bool> souhlasPote;
        std::optional<QString> zdroj;
    };
    // Only the first case ends at "claude": switch on, program present and consent given. In the
    // second the program is missing, so the level is "server", the consent of true becomes false
    // and its source is recorded. Where consent was already false or absent, it stays so and no
    // source is written.
    const std::vector<Pripad> pripady = {
        {"switch on and claude present", true, true, true, "claude", true, std::nullopt},
        {"switch on, claude missing", true, false, true, "server", false,
         QStringLiteral("novy-zpracovatel")},
        {"switch never stored", std::nullopt, true, true, "server", false,
         QStringLiteral("novy-zpracovatel")},
        {"switch off, consent false stays", false, true, false, "server", false, std::nullopt},
        {"no consent at all", false, false, std::nullopt, "server", std::nullopt, std::nullopt},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        // The cases share one test, so the fixture's cleaning is not enough and each has to start
        // from cleared settings.
        vycistiNastaveni();
        DomenaNastaveni& domena = Nastaveni::domena();
        // Without a value neither place is written, which keeps the key absent for the "never
        // stored" case.
        if (pripad.prepinac) {
            domena.nastavLogickou(KliceNastaveni::pojmenovatPresClaude, *pripad.prepinac);
            Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, *pripad.prepinac);
        }
        if (pripad.souhlas) {
            domena.nastavLogickou(KliceNastaveni::pruvodce::pojmenovaniVCloudu, *pripad.souhlas);
        }
        // Only the presence of the program matters here, so its answer may be empty.
        pripad.claude ? NahradniClaude::nainstaluj("") : NahradniClaude::odinstaluj();

        Pojmenovani::priStartu();
        EXPECT_EQ(domena.text(KliceNastaveni::urovenPojmenovani), pripad.uroven);
        EXPECT_EQ(PruvodceSouhlas::ulozenySouhlas(), pripad.souhlasPote);
        EXPECT_EQ(domena.text(KliceNastaveni::pruvodce::pojmenovaniVCloudZdroj), pripad.zdroj);
        // When the consent is taken back, the switch has to go off with it.
        if (pripad.zdroj) {
            EXPECT_FALSE(Nastaveni::shared().cti(PolozkyNastaveni::pojmenovatPresClaude));
        }
    }
}

TEST_F(PojmenovaniTest, StoredLevelStands) {
    Nastaveni::domena().nastavText(KliceNastaveni::urovenPojmenovani, "server");
    // The switch and the installed program both speak for claude, yet a level that is already
    // stored must not be chosen again.
    Nastaveni::domena().nastavLogickou(KliceNastaveni::pojmenovatPresClaude, true);
    NahradniClaude::nainstaluj("");
    Pojmenovani::priStartu();
    EXPECT_EQ(Nastaveni::domena().text(KliceNastaveni::urovenPojmenovani), "server");
}

TEST_F(PojmenovaniTest, LevelAvailabilityAndProvider) {
    // The capital letter matches no level, and the unknown value falls back to the server.
    Nastaveni::shared().zapis(PolozkyNastaveni::urovenPojmenovani, "Claude");
    EXPECT_EQ(Pojmenovani::uroven(), UrovenPojmenovani::server) << "levels compare exactly";
    EXPECT_FALSE(Pojmenovani::dostupne(UrovenPojmenovani::server, true))
        << "a test build has no naming service";
    EXPECT_EQ(Pojmenovani::duvodNedostupnosti(UrovenPojmenovani::server, true),
              "Tohle sestavení nemá spojení se serverem Kvela, přepisy dostanou název podle "
              "schůzky nebo času.");
    // For claude the second argument decides: true makes the level available, false does not. For
    // the server above, true did not help.
    EXPECT_TRUE(Pojmenovani::dostupne(UrovenPojmenovani::claude, true));
    EXPECT_EQ(Pojmenovani::duvodNedostupnosti(UrovenPojmenovani::claude, true), std::nullopt);
    EXPECT_FALSE(Pojmenovani::dostupne(UrovenPojmenovani::claude, false));

    // The provider is a temporary that lives until the end of this statement, so the pointer may
    // be compared here but not kept.
    EXPECT_NE(dynamic_cast<ServerKvelo*>(Pojmenovani::aktualni().get()), nullptr);
    EXPECT_EQ(Pojmenovani::aktualni()->pojmenuj({}).duvod,
              "tohle sestavení nemá spojení se serverem");
    // The next call has to follow the new setting, so the provider may not be remembered from the
    // calls above.
    Nastaveni::shared().zapis(PolozkyNastaveni::urovenPojmenovani, "claude");
    EXPECT_NE(dynamic_cast<ClaudeCLI*>(Pojmenovani::aktualni().get()), nullptr);
}

Prepis prepis(const QString& id, const QString& nazev, const QString& projekt, int stariS) {
    Prepis p;
    p.id = id;
    p.nazev = nazev;
    p.projekt = projekt;
    // Ages count back from one fixed moment, so a larger stariS means an older transcript.
    p.datum = QDateTime(QDate(2026, 11, 18), QTime(11, 6, 40)).addSecs(-stariS);
    return p;
}

TEST(PojmenovaniNedavneTest, ThreeNewestDistinctTopicsPerProject) {
    // Project A is listed from oldest to newest, with ages of 5, 2, 1 and 0 days, so the expected
    // order can only come from the dates.
    const QList<Prepis> prepisy = {
        prepis("1", "Porada: nejstarší", "A", 432000),
        prepis("2", "Porada: tarify", "A", 172800),
        prepis("3", "Konzultace: ceník", "A", 86400),
        prepis("4", "Hovor: dnešek", "A", 0),
        prepis("5", "Schůzka 14:30", "B", 0),
        prepis("6", "Hovor: nic", Projekt::nezarazeno, 0),
        prepis("7", "Hovor: ceník", "C", 10),
        prepis("8", "Porada: ceník", "C", 20),
        prepis("9", "Bez dvojtečky", "C", 30),
    };
    const auto temata = Pojmenovani::nedavne(prepisy);
    // The part before the colon is dropped, and the limit of three leaves out the oldest topic,
    // "nejstarší".
    EXPECT_EQ(temata.value("A"), (QStringList{"dnešek", "ceník", "tarify"}));
    EXPECT_FALSE(temata.contains("B")) << "a topic of two digits is too short";
    EXPECT_FALSE(temata.contains(Projekt::nezarazeno));
    // Transcripts 7 and 8 share the topic "ceník", which is listed once. A title without a colon
    // serves as the topic whole.
    EXPECT_EQ(temata.value("C"), (QStringList{"ceník", "Bez dvojtečky"}));
}

}  // namespace
}  // namespace kvelo
