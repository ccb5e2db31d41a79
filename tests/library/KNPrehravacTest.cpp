/*
 * Tests playback of a transcript's recording: position, rate, length, the active paragraph and
 * what loading again keeps or drops. Most of it runs KNPrehravac over a substitute whose time is
 * the test clock, so seconds pass without waiting, and the substitute's log volani shows which
 * commands reached it. A test loads a transcript with nacti first, then sets paragraphs, seeks or
 * plays, and moves time on with ubehne. The last test plays a generated file through the system's
 * player instead, and there progress depends on running the event loop.
 */
#include "library/KNPrehravac.h"

#include "core/Cesty.h"

#include "Cekani.h"
#include "PrehravacNaHodinach.h"
#include "Pripravky.h"
#include "SoukromyZvukovyServer.h"
#include "TestovaciDomov.h"
#include "TestovaciHodiny.h"

#include <QDir>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::u;

// A transcript whose mix.m4a exists (a stand-in file for the substitute).
Prepis sNahravkou(const QString& id, double delka = 100) {
    // The file is really written, because nacti gives a player just to a transcript whose
    // recording exists. Its content does not matter to the substitute, and the length comes from
    // delka.
    Prepis p;
    p.id = id;
    p.nazev = u("Porada");
    p.delka = delka;
    QDir().mkpath(QFileInfo(p.audioURL()).absolutePath());
    test::zapisSoubor(p.audioURL(), "m4a");
    return p;
}

// Each call is a second later than the one before: 20260501-080001, then 20260501-080002.
// Different ids keep a test from meeting the recording another test has written.
QString noveId() {
    static int n = 0;
    return QDateTime(QDate(2026, 5, 1), QTime(8, 0))
        .addSecs(++n)
        .toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// Takes pairs of paragraph id and starting second; speaker and text are the same throughout, as
// the tests look at ids alone.
QList<Odstavec> odstavce(std::initializer_list<std::pair<int, double>> casy) {
    QList<Odstavec> vysledek;
    for (const auto& [id, cas] : casy) {
        vysledek.append(Odstavec{id, cas, u("Já"), u("text")});
    }
    return vysledek;
}

// The player on the substitute that runs on the test clock.
class KNPrehravacNaHodinach : public ::testing::Test {
protected:
    // The pointer is taken before the move: prehravac_ owns the substitute from then on, and zvuk_
    // merely looks at it to read the log and to report events.
    KNPrehravacNaHodinach() {
        auto z = std::make_unique<test::PrehravacNaHodinach>();
        zvuk_ = z.get();
        prehravac_ = std::make_unique<KNPrehravac>(std::move(z));
    }

    // Time passes while playing; the poll reads the position.
    void ubehne(double sekundy) {
        // The order matters: the clock moves first, then the substitute notices a passed end, and
        // the position is read last. A step from 99.6 by 1.0 thus reads 100, not 100.6.
        hodiny_.posun(sekundy);
        zvuk_->kontrolujKonec();
        prehravac_->obnovCas();
    }

    // Declared first, so it is there before the substitute is built and is destroyed after the
    // player.
    test::TestovaciHodiny hodiny_;
    test::PrehravacNaHodinach* zvuk_ = nullptr;
    std::unique_ptr<KNPrehravac> prehravac_;
};

TEST_F(KNPrehravacNaHodinach, TheActiveParagraphLeadsTheVoiceByAFifthOfASecond) {
    KNPrehravac& p = *prehravac_;
    p.nacti(sNahravkou(noveId()));
    p.nastavOdstavce(odstavce({{1, 0}, {2, 10}, {3, 25}}));
    EXPECT_EQ(p.sledovani().aktivni(), std::nullopt);  // nothing before a play
    struct Pripad {
        double cas;
        int aktivni;
    };
    // The lead is added to the position: 9.8 + 0.2 reaches the paragraph starting at 10, while 9.7
    // + 0.2 = 9.9 stays in the first. Past the last start, paragraph 3 remains active.
    for (const Pripad& c : {Pripad{9.8, 2}, Pripad{9.7, 1}, Pripad{30, 3}, Pripad{0, 1}}) {
        SCOPED_TRACE(c.cas);
        p.skoc(c.cas);
        EXPECT_EQ(p.sledovani().aktivni(), c.aktivni);
    }
    // Counting starts after the seek to 0, which left paragraph 1 active. Two steps to 0.5 change
    // nothing; the step to 10.1 enters paragraph 2 and gives the one signal.
    int zmen = 0;
    QObject::connect(&p.sledovani(), &KNSledovani::aktivniChanged, [&zmen] { ++zmen; });
    p.prehraj();
    ubehne(0.25);
    ubehne(0.25);
    EXPECT_EQ(zmen, 0);  // only real changes are published
    ubehne(9.6);
    EXPECT_EQ(p.sledovani().aktivni(), 2);
    EXPECT_EQ(zmen, 1);
}

TEST_F(KNPrehravacNaHodinach, PlayingAtTheEndStartsOverAndTheEndKeepsTheTime) {
    KNPrehravac& p = *prehravac_;
    p.nacti(sNahravkou(noveId()));
    p.nastavOdstavce(odstavce({{1, 0}, {2, 50}}));
    // With a length of 100, a position of 99.8 counts as the end and play goes back to 0, while
    // 99.6 below still resumes where it was.
    p.skoc(99.8);
    p.prehraj();
    EXPECT_TRUE(zvuk_->volani.contains(QStringLiteral("skoc 0")));
    EXPECT_EQ(p.cas(), 0);
    EXPECT_TRUE(p.hraje());

    p.skoc(99.6);
    // Drops the "skoc 0" logged by the first play, which would otherwise fail the check below.
    zvuk_->volani.clear();
    p.pozastav();
    p.prehraj();
    EXPECT_FALSE(zvuk_->volani.contains(QStringLiteral("skoc 0")));
    EXPECT_DOUBLE_EQ(p.cas(), 99.6);
    // Just 0.4 seconds are left, so playback stops by itself and the time stays at the length
    // instead of going back to 0.
    ubehne(1.0);
    EXPECT_FALSE(p.hraje());
    EXPECT_DOUBLE_EQ(p.cas(), 100);
    EXPECT_EQ(p.sledovani().aktivni(), 2);  // the end keeps the paragraph
}

TEST_F(KNPrehravacNaHodinach, ARateChosenWhilePausedAppliesAtTheNextPlay) {
    KNPrehravac& p = *prehravac_;
    p.nacti(sNahravkou(noveId()));
    // While paused the rate is merely remembered, with no command to the substitute; it then
    // travels with the play command as "hraj 1.5".
    p.nastavRychlost(1.5F);
    EXPECT_FALSE(zvuk_->volani.contains(QStringLiteral("rychlost 1.5")));
    p.prehraj();
    EXPECT_TRUE(zvuk_->volani.contains(QStringLiteral("hraj 1.5")));
    // Two seconds of the clock at rate 1.5 move the recording by 3 seconds. The next change of
    // rate comes during playback and is passed on at once.
    ubehne(2);
    EXPECT_DOUBLE_EQ(p.cas(), 3);
    p.nastavRychlost(2.0F);
    EXPECT_TRUE(zvuk_->volani.contains(QStringLiteral("rychlost 2")));
    p.uvolni();
    EXPECT_EQ(p.rychlost(), 2.0F);  // the rate outlives the recording
    EXPECT_EQ(p.cas(), 0);
    EXPECT_EQ(p.delka(), 0);
    EXPECT_EQ(p.sledovani().aktivni(), std::nullopt);
}

TEST_F(KNPrehravacNaHodinach, LoadingKeepsTheLoadedOneAndDropsALateLength) {
    KNPrehravac& p = *prehravac_;
    const Prepis prvni = sNahravkou(noveId(), 80);
    p.nacti(prvni);
    EXPECT_EQ(p.delka(), 80);
    p.prehraj();
    ubehne(5);
    p.nacti(prvni);  // the same transcript: nothing changes
    EXPECT_TRUE(p.hraje());
    EXPECT_DOUBLE_EQ(p.cas(), 5);
    // The length read from the recording replaces the 80 the transcript gave.
    zvuk_->ohlasDelku(81.5);
    EXPECT_EQ(p.delka(), 81.5);

    // Copied before the next load, so it remains the callback of the first recording even if
    // loading sets another.
    const auto pozdni = zvuk_->priDelce;
    Prepis bezZvuku;
    bezZvuku.id = noveId();
    bezZvuku.delka = 42;
    // No file was written for this id, so there is no player and the length is the transcript's
    // own 42. The late 99 must not overwrite it, and both ways of starting playback have no
    // effect.
    p.nacti(bezZvuku);
    EXPECT_FALSE(p.maHrac());
    EXPECT_EQ(p.delka(), 42);
    if (pozdni) {
        pozdni(99);  // the length of the recording loaded before
    }
    EXPECT_EQ(p.delka(), 42);
    p.prehraj();
    p.prehrajOd(10);
    EXPECT_FALSE(p.hraje());
}

// The detail loads the same transcript again after every reload: its
// recording may have appeared, gone or been mixed anew since, and then the
// old playback must not stay.
TEST_F(KNPrehravacNaHodinach, TheSameTranscriptReloadsWhenItsRecordingChanges) {
    KNPrehravac& p = *prehravac_;
    Prepis prepis;
    prepis.id = noveId();
    prepis.delka = 60;
    p.nacti(prepis);
    EXPECT_FALSE(p.maHrac());

    QDir().mkpath(QFileInfo(prepis.audioURL()).absolutePath());
    test::zapisSoubor(prepis.audioURL(), "m4a");
    p.nacti(prepis);  // the mix appeared
    ASSERT_TRUE(p.maHrac());
    p.prehraj();
    ubehne(5);
    p.nacti(prepis);  // nothing changed: playback goes on
    EXPECT_TRUE(p.hraje());
    EXPECT_DOUBLE_EQ(p.cas(), 5);

    // Both the size and the modification time change. The time is set ten seconds ahead, as two
    // writes in quick succession could otherwise carry the same time stamp.
    test::zapisSoubor(prepis.audioURL(), "m4a, mixed again");
    QFile soubor(prepis.audioURL());
    // setFileTime needs an open file, and ReadWrite opens it without cutting its content.
    ASSERT_TRUE(soubor.open(QIODevice::ReadWrite));
    ASSERT_TRUE(soubor.setFileTime(QDateTime::currentDateTime().addSecs(10),
                                   QFileDevice::FileModificationTime));
    soubor.close();
    // Cleared so that the count below covers this load alone: the recording is opened exactly
    // once.
    zvuk_->volani.clear();
    p.nacti(prepis);  // mixed anew
    EXPECT_EQ(zvuk_->volani.filter(QStringLiteral("otevri")).size(), 1);
    EXPECT_FALSE(p.hraje());
    EXPECT_EQ(p.cas(), 0);
    EXPECT_EQ(p.idPrepisu(), prepis.id);

    // Without the file the player goes, but the transcript stays loaded with its id and its own
    // length of 60.
    ASSERT_TRUE(QFile::remove(prepis.audioURL()));
    p.nacti(prepis);  // the mix is gone
    EXPECT_FALSE(p.maHrac());
    EXPECT_EQ(p.delka(), 60);
    EXPECT_EQ(p.idPrepisu(), prepis.id);
}

// The system's player on a private sound server: a real AAC file of two
// seconds plays to the server's null output and ends near two seconds.
TEST(KNPrehravacSkutecny, PlaysAnAacFileToItsEnd) {
    if (!test::SoukromyZvukovyServer::vTomtoSestaveni()) {
        GTEST_SKIP() << "this build starts no sound servers";
    }
    // Comes before the player, so it is already running when the player is made and is stopped
    // after the player is destroyed.
    test::SoukromyZvukovyServer server(test::SoukromyZvukovyServer::Druh::pulseaudio);
    ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
    Prepis p;
    p.id = noveId();
    // Deliberately not the two seconds of the file: the wait below can succeed only once the
    // length has been read from the recording, as 5 is 3 away from 2.
    p.delka = 5;
    QDir().mkpath(QFileInfo(p.audioURL()).absolutePath());
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("sine=frequency=440:duration=2"), QStringLiteral("-c:a"),
                  QStringLiteral("aac"), QStringLiteral("-y"), p.audioURL()});
    // Also false when ffmpeg cannot be started, so the exit code is looked at just for a process
    // that ran.
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();

    KNPrehravac prehravac;
    prehravac.nacti(p);
    ASSERT_TRUE(prehravac.maHrac());
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return std::abs(prehravac.delka() - 2.0) < 0.2; }))
        << prehravac.delka();
    prehravac.prehraj();
    // Proves that playback began; without it, the wait for hraje() to turn false could succeed at
    // once.
    ASSERT_TRUE(prehravac.hraje());
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return !prehravac.hraje(); }));
    EXPECT_NEAR(prehravac.cas(), 2.0, 0.3);
    prehravac.uvolni();
}

}  // namespace
}  // namespace kvelo
