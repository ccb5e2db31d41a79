/*
 * Runs the deferred naming pass from the waiting list to the stored transcript, called directly or
 * through the processing queue's timer. The fixture supplies entries and a ready answer, and the
 * tests then look at the store, the list, the script's records and the callback count. A named
 * transcript leaves the list, as does one given up on, while a passing failure keeps its entry and
 * raises the attempt count.
 */
#include "naming/Dopojmenovani.h"

#include "CekajiciPrepisy.h"
#include "Cekani.h"
#include "NahradniClaude.h"
#include "TestovaciHodiny.h"
#include "core/Cesty.h"
#include "core/Nastaveni.h"
#include "naming/ZpNepojmenovane.h"
#include "processing/Zpracovani.h"
#include "store/Projekty.h"
#include "store/Sklad.h"
#include "wizard/PruvodceSouhlas.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

namespace NahradniClaude = test::NahradniClaude;
using test::DopojmenovaniTest;
using test::odpovedClauda;

TEST_F(DopojmenovaniTest, NamesWaitingTranscriptsAndKeepsTheUsersProject) {
    cekajici("20261101-090000", 3600);
    cekajici("20261101-090001", 60, "Já: Jinde.", "Tarify", true);
    dopojmenuj(poPojmenovani);

    const auto prvni = Sklad::najdi("20261101-090000");
    ASSERT_TRUE(prvni);
    EXPECT_EQ(prvni->nazev, "Porada: ceník");
    EXPECT_EQ(prvni->projekt, "Tarify");
    EXPECT_EQ(prvni->popis, "Shrnutí.");
    EXPECT_EQ(Sklad::najdi("20261101-090001")->projekt, "Tarify") << "a forced project stays";
    EXPECT_TRUE(idCekajicich().isEmpty());
    // Removing the last entry must delete the list file too, not leave an empty list behind.
    EXPECT_FALSE(QFile::exists(ZpNepojmenovane::soubor()));
    // Two transcripts were named, but the callback comes once for the whole run.
    EXPECT_EQ(zavolano, 1);
}

TEST_F(DopojmenovaniTest, WithoutConsentNothingHappens) {
    Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, false);
    cekajici("20261101-090000", 60);
    dopojmenuj(poPojmenovani);
    EXPECT_EQ(NahradniClaude::argumenty(), std::nullopt);
    // The entry stays, so the transcript can still be named once the switch is on again.
    EXPECT_EQ(idCekajicich(), QStringList{"20261101-090000"});
    EXPECT_EQ(zavolano, 0);
}

TEST_F(DopojmenovaniTest, GivesUpOnOldRetitledAndConfidentialTranscriptsWithoutSendingThem) {
    // An age of 31 days, 2,678,400 seconds, is past the point where the pass gives up.
    cekajici("20261101-090000", 31 * 24 * 3600.0);
    cekajici("20261101-090001", 60);
    // The new title goes only to the store, while the list entry keeps "Nahrávka 9:00". That
    // difference is what marks the transcript as retitled.
    Prepis prejmenovany = *Sklad::najdi("20261101-090001");
    prejmenovany.nazev = "Moje jméno";
    Sklad::uloz(prejmenovany);
    // The text has the inflected form "kryptonitu", so the key word "kryptonit" must be recognised
    // inside a longer word.
    cekajici("20261101-090002", 30, "Já: O projektu kryptonitu.");
    dopojmenuj(poPojmenovani);

    EXPECT_EQ(NahradniClaude::argumenty(), std::nullopt) << "nothing was sent";
    EXPECT_TRUE(idCekajicich().isEmpty());
    EXPECT_EQ(Sklad::najdi("20261101-090001")->nazev, "Moje jméno");
    EXPECT_EQ(Sklad::najdi("20261101-090002")->nazev, "Nahrávka 9:00");
}

TEST_F(DopojmenovaniTest, APassingFailureEndsTheRunAndCountsTheAttempt) {
    NahradniClaude::nainstaluj("", "getaddrinfo ENOTFOUND", 1);
    cekajici("20261101-090000", 120);
    cekajici("20261101-090001", 60);
    dopojmenuj(poPojmenovani);
    const auto seznam = ZpNepojmenovane::nacti();
    ASSERT_EQ(seznam.size(), 2);
    // Entries are filed with a count of 1, so the one failed try makes it 2. The run stops there
    // and leaves the second entry at 1.
    EXPECT_EQ(seznam[0].pokusu, 2);
    EXPECT_EQ(seznam[0].duvod, "bez připojení k internetu");
    EXPECT_EQ(seznam[1].pokusu, 1) << "later entries are not tried";
}

TEST_F(DopojmenovaniTest, OneRunTriesAtMostTenAndKeepsEntriesAddedMeanwhile) {
    for (int i = 0; i < 12; ++i) {
        // The ids run from 20261101-090000 to 20261101-090011, and the ages fall from 1000 to 989
        // seconds, so the list goes from oldest to newest.
        cekajici(QStringLiteral("20261101-0900%1").arg(i, 2, 10, QLatin1Char('0')), 1000 - i);
    }
    // Another Kvelo process files a new entry while the run waits for claude:
    // the file it leaves is the list as it was, with its entry added.
    const QString zvenku = "20261101-100000";
    // The entry is added, the file copied and the entry removed again. The live list then has
    // twelve entries and the copy thirteen.
    cekajici(zvenku, 0);
    const QString jehoSeznam = NahradniClaude::slozka() + "/jeho-seznam.json";
    ASSERT_TRUE(QFile::copy(ZpNepojmenovane::soubor(), jehoSeznam));
    ZpNepojmenovane::odeber(zvenku);
    // The script does this during its first run only. The copy brings back entries the pass
    // already holds in memory, so results must be applied to the file as it stands then, not to
    // the list read at the start.
    NahradniClaude::pridejBehem("cp '" + jehoSeznam + "' '" + ZpNepojmenovane::soubor() + "'");

    dopojmenuj(poPojmenovani);
    // Ten of the twelve are named, which leaves the last two and the entry from outside.
    EXPECT_EQ(idCekajicich(), (QStringList{"20261101-090010", "20261101-090011", zvenku}));
}

// The processing queue's timer runs the pass 120 s after it was started,
// through the hook the wiring installed.
TEST_F(DopojmenovaniTest, TheQueuesTimerNamesWaitingTranscripts) {
    cekajici("20261101-090000", 3600);
    const auto fronta = Zpracovani::nova();
    int zmen = 0;
    fronta->onZmena = [&] { ++zmen; };
    fronta->zapniDopojmenovani();
    hodiny.posun(119);
    // An empty task run through the naming queue lets work queued before it finish, so the check
    // below cannot pass merely by coming too early.
    fronta->frontaPojmenovani().sync([] {});
    EXPECT_EQ(NahradniClaude::argumenty(), std::nullopt);

    // This second completes the 120.
    hodiny.posun(1);
    // Waits for the timer's thread and the naming queue, not for a time rule.
    test::dockejSUdalostmi([&] { return zmen != 0; });
    EXPECT_EQ(zmen, 1) << "the queue's listeners are told";
    EXPECT_EQ(Sklad::najdi("20261101-090000")->nazev, "Porada: ceník");
    EXPECT_TRUE(idCekajicich().isEmpty());
}

}  // namespace
}  // namespace kvelo
