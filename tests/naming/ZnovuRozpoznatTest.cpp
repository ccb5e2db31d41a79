#include "naming/ZnovuRozpoznat.h"

#include "CekajiciPrepisy.h"
#include "Cekani.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"
#include "naming/ZpPojmenuj.h"
#include "processing/Zpracovani.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

namespace NahradniClaude = test::NahradniClaude;

class ZnovuRozpoznatTest : public test::DopojmenovaniTest {
protected:
    // Runs it and waits for its answer on the main thread.
    std::optional<Prepis> rozpoznej(const QString& id) {
        bool hotovo = false;
        std::optional<Prepis> vysledek;
        bool naHlavnim = false;
        // The id has to be stored already, because the lookup is dereferenced without a check.
        znovuRozpoznat(*fronta_, *Sklad::najdi(id), [&](std::optional<Prepis> p) {
            // Asked inside the callback, since only there does the current thread tell where the
            // answer was delivered.
            naHlavnim = QThread::currentThread() == QCoreApplication::instance()->thread();
            vysledek = std::move(p);
            hotovo = true;
        });
        // Waits for the worker thread, not for a time rule.
        test::dockejSUdalostmi([&] { return hotovo; });
        EXPECT_TRUE(hotovo);
        EXPECT_TRUE(naHlavnim);
        return vysledek;
    }

    // The raw bytes of the file, so that even a rewrite with different formatting would be
    // noticed.
    QByteArray soubor(const QString& id) { return test::prectiSoubor(Sklad::najdi(id)->url); }

    std::shared_ptr<Zpracovani> fronta_ = Zpracovani::nova();
};

TEST_F(ZnovuRozpoznatTest, TheProviderGivesProjectTitleAndDescription) {
    cekajici("20261101-090000", 60);
    const test::TestovaciLog log;
    const auto p = rozpoznej("20261101-090000");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->projekt, "Tarify");
    EXPECT_EQ(p->nazev, "Porada: ceník");
    EXPECT_EQ(p->popis, "Shrnutí.");
    EXPECT_EQ(Sklad::najdi("20261101-090000")->nazev, "Porada: ceník");
    EXPECT_TRUE(idCekajicich().isEmpty()) << "no longer waits for deferred naming";
    // "Porada: ceník" has 13 characters; the log gives the length and not the title.
    EXPECT_TRUE(log.nove().contains(
        "Znovu rozpoznat 20261101-090000: [zařazeno do projektu, název 13 znaků]\n"));
}

// The first transcript repeats a key word of Tarify and moves there, yet keeps its title and goes
// on waiting. The second matches nothing, so the result is nullopt and its file stays untouched.
TEST_F(ZnovuRozpoznatTest, WithoutConsentOnlyTheKeyWordsChangeTheProject) {
    Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, false);
    cekajici("20261101-090000", 60, "Já: ceník ceník ceník");
    cekajici("20261101-090001", 60, "Já: O ničem.");
    const QByteArray beze = soubor("20261101-090001");
    const test::TestovaciLog log;

    const auto p = rozpoznej("20261101-090000");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->projekt, "Tarify");
    EXPECT_EQ(p->nazev, "Nahrávka 9:00") << "the title stays";
    EXPECT_EQ(idCekajicich().size(), 2) << "still waits for a name";

    EXPECT_EQ(rozpoznej("20261101-090001"), std::nullopt);
    EXPECT_EQ(soubor("20261101-090001"), beze) << "nothing written";
    EXPECT_TRUE(log.nove().contains("Znovu rozpoznat 20261101-090001: bez výsledku\n"));
    EXPECT_EQ(NahradniClaude::argumenty(), std::nullopt);
}

TEST_F(ZnovuRozpoznatTest, AConfidentialTranscriptIsNeverSent) {
    cekajici("20261101-090000", 60, "Já: O projektu kryptonit.");
    const test::TestovaciLog log;
    rozpoznej("20261101-090000");
    // No recorded arguments means that claude was not started, whatever the result was.
    EXPECT_EQ(NahradniClaude::argumenty(), std::nullopt);
    EXPECT_TRUE(log.nove().contains("Pojmenování: " + zpDuvodDuverny +
                                    " (podle klíčových slov), text se do cloudu neposílá\n"));
}

TEST_F(ZnovuRozpoznatTest, ATranscriptDeletedMeanwhileIsNotWrittenAgain) {
    cekajici("20261101-090000", 60);
    // Kept beforehand, because the lookup finds nothing once the file is gone.
    const QString url = Sklad::najdi("20261101-090000")->url;
    NahradniClaude::pridejBehem("rm '" + url + "'");
    const test::TestovaciLog log;
    EXPECT_EQ(rozpoznej("20261101-090000"), std::nullopt);
    EXPECT_FALSE(QFile::exists(url));
    EXPECT_EQ(Sklad::najdi("20261101-090000"), std::nullopt);
    EXPECT_TRUE(log.nove().contains(
        "Znovu rozpoznat 20261101-090000: přepis mezitím zmizel (smazaný?), nic neukládám\n"));
}

}  // namespace
}  // namespace kvelo
