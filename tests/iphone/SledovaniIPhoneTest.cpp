/*
 * Drives the watcher of the phone's folder on a test clock and checks when it makes a pass and
 * what that pass leaves behind. A test writes files into the phone's folder and calls posun(),
 * which lets the watcher catch up, moves the time and delivers its results to prevzeti_. The
 * outcome is then read from three places: the log, that list and the files in the library's iPhone
 * project. Time has to move through posun(), because moving the clock alone would leave due work
 * and posted results pending.
 */
#include "iphone/SledovaniIPhone.h"

#include "TelefonNaDisku.h"
#include "TestovaciHodiny.h"
#include "TestovaciLog.h"

#include <QCoreApplication>

#include <atomic>
#include <memory>

namespace kvelo {
namespace {

using test::u;
using test::zapisSoubor;

// The exact summary expected of a pass that copied three new transcripts and met nothing else.
const QString souhrnTri = QStringLiteral(
    "iPhone: 3 nových, 0 změněných, 0 čeká na stažení, 0 konfliktních kopií, 0 "
    "nečitelných, 0 chyb zápisu");

// The watcher on the test's clock: time moves only when the test says so,
// and every move returns once the watcher has run what fell due.
class SledovaniIPhoneTest : public test::TelefonNaDisku {
protected:
    // The watcher goes first: its callbacks point into this fixture, and the base class then
    // resets the environment and the test hooks.
    void TearDown() override {
        sledovani_.reset();
        TelefonNaDisku::TearDown();
    }

    // Creates the watcher on the first call or after a reset; otherwise it starts the same object
    // again, which is how the tests check repeated starts.
    void spust() {
        if (!sledovani_) {
            sledovani_ = std::make_unique<SledovaniIPhone>(SledovaniIPhone::Okoli{
                [this] { return nahrava_.load(); },
                [this](const PrevzetiIPhone::Vysledek& v) { prevzeti_.append(v); }});
        }
        sledovani_->spust();
        sledovani_->dobehni();
    }

    // Events of the folder are taken in, the clock moved, what fell due run,
    // and what it handed to the main thread delivered.
    void posun(double sekund) {
        // Without this first wait a file written just before could be noticed only after the clock
        // had moved, and its delay would count from the later time.
        sledovani_->dobehni();
        hodiny_.posun(sekund);
        sledovani_->dobehni();
        QCoreApplication::sendPostedEvents();
    }

    // Counts occurrences of a piece of text, not whole lines, so "iPhone: " finds every message
    // with that prefix. Earlier messages still count after a previous call.
    int pocet(const QString& radek) const { return log_.nove().count(radek); }

    QStringList prevzate() const { return QDir(vIPhone({})).entryList(QDir::Files); }

    test::TestovaciHodiny hodiny_;
    test::TestovaciLog log_;
    // Atomic because the watcher's callback may read it outside the test's thread.
    std::atomic<bool> nahrava_ = false;
    QList<PrevzetiIPhone::Vysledek> prevzeti_;
    std::unique_ptr<SledovaniIPhone> sledovani_;
};

TEST_F(SledovaniIPhoneTest, WithoutAContainerItSaysSoAtEveryStartAndDoesNothing) {
    ::unsetenv("KVELO_TEST_ICLOUD");
    // The folder and a transcript are still on disk, so only the unset variable can keep them from
    // being taken over.
    naTelefonu(u("a.md"), jedinecneId(), u("A"));
    spust();
    spust();
    posun(120);
    EXPECT_EQ(
        pocet(u("iPhone: složka přepisů z iPhonu není dostupná, přepisy z iPhonu se nepřebírají")),
        2);
    EXPECT_EQ(pocet(u("iPhone: sleduji")), 0);
    EXPECT_TRUE(prevzate().isEmpty());
}

TEST_F(SledovaniIPhoneTest, StartsOnceAndSaysWhetherItCopies) {
    spust();
    spust();
    EXPECT_EQ(pocet(u("iPhone: sleduji přepisy z iPhonu (nové se kopírují do projektu iPhone)")),
              1);

    // A second start of a running watcher logs nothing, so a new one is needed to see the other
    // message. The library becomes the parent of the phone's folder, which leaves nothing to copy.
    sledovani_.reset();
    ::setenv("KVELO_KNIHOVNA", QFile::encodeName(QFileInfo(telefon_).absolutePath()).constData(),
             1);
    spust();
    EXPECT_EQ(pocet(u("iPhone: sleduji přepisy z iPhonu (složka iPhone je přímo v knihovně)")), 1);
}

TEST_F(SledovaniIPhoneTest, ABurstOfFilesGivesOnePassThreeSecondsAfterIt) {
    spust();
    // The first check runs on the empty folder, so it cannot be what picks up the burst.
    posun(SledovaniIPhone::prvniKontrola);
    for (int i = 0; i < 3; ++i) {
        naTelefonu(u("%1.md").arg(i), jedinecneId(), u("Přepis %1").arg(i));
    }
    // At 2.9 s nothing is due yet; the next 0.2 s make it 3.1 s and cross the three seconds.
    posun(2.9);
    EXPECT_TRUE(prevzate().isEmpty());
    posun(0.2);
    EXPECT_EQ(prevzate().size(), 3);
    EXPECT_EQ(pocet(souhrnTri), 1);
    ASSERT_EQ(prevzeti_.size(), 1);
    EXPECT_EQ(prevzeti_[0].nove.size(), 3);
    EXPECT_TRUE(QFileInfo::exists(vKnihovne(u("INDEX.md"))));

    // Nothing new: the periodic checks stop at the signature and say nothing.
    posun(SledovaniIPhone::interval);
    posun(SledovaniIPhone::interval);
    // The two are the start message and the one summary: neither the first check of the empty
    // folder nor the two periodic ones logged anything.
    EXPECT_EQ(pocet(u("iPhone: ")), 2);
    EXPECT_EQ(prevzeti_.size(), 1);
}

TEST_F(SledovaniIPhoneTest, NoPassWhileARecordingRuns) {
    nahrava_ = true;
    naTelefonu(u("a.md"), jedinecneId(), u("A"));
    spust();
    posun(SledovaniIPhone::prvniKontrola);
    posun(SledovaniIPhone::interval);
    EXPECT_TRUE(prevzate().isEmpty());
    nahrava_ = false;
    // Nothing changes in the folder here, so a periodic check has to catch up on what the
    // recording held back.
    posun(SledovaniIPhone::interval);
    EXPECT_EQ(prevzate().size(), 1);
}

TEST_F(SledovaniIPhoneTest, AFolderThatWentAndCameBackIsWatchedAgain) {
    const struct {
        const char* co;
        std::function<void(const QString&)> odstran;
    } pripady[] = {
        {"deleted", [](const QString& slozka) { QDir(slozka).removeRecursively(); }},
        {"moved away",
         [](const QString& slozka) { QDir().rename(slozka, slozka + u(" (stará)")); }},
    };
    spust();
    posun(SledovaniIPhone::prvniKontrola);
    // Gives each round its own file name, so a copy left by the first round cannot satisfy the
    // second.
    int cislo = 0;
    for (const auto& pripad : pripady) {
        SCOPED_TRACE(pripad.co);
        pripad.odstran(telefon_);
        posun(SledovaniIPhone::poZmene);
        QDir().mkpath(telefon_);
        // Only a periodic check finds the new folder.
        posun(SledovaniIPhone::interval);
        const QString jmeno = u("po návratu %1.md").arg(++cislo);
        naTelefonu(jmeno, jedinecneId(), u("Po návratu"));
        // Waiting a whole interval would let a periodic check find the file even if the new folder
        // were not watched.
        posun(SledovaniIPhone::poZmene);
        EXPECT_TRUE(prevzate().contains(jmeno));
    }
}

TEST_F(SledovaniIPhoneTest, AFailedWriteIsRetriedAtTheNextPeriodicCheck) {
    naTelefonu(u("a.md"), jedinecneId(), u("A"));
    // A plain file where the project's folder belongs makes the write fail.
    zapisSoubor(vKnihovne(PrevzetiIPhone::projekt), "v cestě");
    spust();
    posun(SledovaniIPhone::prvniKontrola);
    EXPECT_EQ(pocet(u("iPhone: 0 nových, 0 změněných, 0 čeká na stažení, 0 "
                      "konfliktních kopií, 0 nečitelných, 1 chyb zápisu")),
              1);
    QFile::remove(vKnihovne(PrevzetiIPhone::projekt));
    // The phone's folder is the same as at the failed pass, so an unchanged signature must not
    // stop the retry.
    posun(SledovaniIPhone::interval);
    EXPECT_EQ(prevzate().size(), 1);
}

TEST_F(SledovaniIPhoneTest, AnotherLibraryIsPassedAlthoughThePhoneDidNotChange) {
    naTelefonu(u("a.md"), jedinecneId(), u("A"));
    spust();
    posun(SledovaniIPhone::prvniKontrola);
    EXPECT_EQ(prevzate().size(), 1);
    const QString druha = test::TestovaciDomov::aktualni().novaSlozka(u("druha"));
    ::setenv("KVELO_KNIHOVNA", QFile::encodeName(druha).constData(), 1);
    // The running watcher must look the library up again and not rely on the phone's unchanged
    // signature alone.
    posun(SledovaniIPhone::interval);
    EXPECT_EQ(QDir(druha + u("/iPhone")).entryList(QDir::Files).size(), 1);
}

}  // namespace
}  // namespace kvelo
