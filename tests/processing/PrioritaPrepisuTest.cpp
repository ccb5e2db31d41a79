/*
 * Checks what happens to a running recogniser process while a recording goes on: it is stopped,
 * ended or slowed, depending on the stored choice and the memory size. Most tests register a real
 * sleeping child, switch the recording on and off, and read the effect from the process state, its
 * priority or the log. The recording state, the registered processes and the stored choice are
 * shared by the whole program, so the fixture resets them around each test. Osirele extends it
 * with processes that have lost their parent, for the cleanup after a crash.
 */
#include "Pomoc.h"
#include "TestovaciDomov.h"
#include "TestovaciHodiny.h"
#include "TestovaciLog.h"
#include "core/KliceNastaveni.h"
#include "core/Nastaveni.h"
#include "processing/PrioritaPrepisu.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <atomic>
#include <cstdlib>
#include <future>

namespace kvelo {
namespace {

namespace P = PrioritaPrepisu;

// Resets the module's state on both sides of a test, and removes the stored choice afterwards,
// since a value left behind would decide the mode in the next test.
class Priorita : public ::testing::Test {
protected:
    void SetUp() override { P::obnovProTesty(); }
    void TearDown() override {
        Nastaveni::domena().odeber(KliceNastaveni::prepisPriNahravani);
        P::obnovProTesty();
    }
};

TEST_F(Priorita, ModeActionAndThreadsFromChoiceAndMemory) {
    // The rows sit on the borders. Without a valid choice the mode turns from pozastavit to bezet
    // at 32; within pozastavit the action at the start turns from ukoncit to pozastavit at 16. A
    // valid choice overrides the memory for the mode. The match is exact: "Bezet" and an empty
    // text count as no choice.
    const struct {
        std::optional<QString> volba;
        std::uint64_t pamet;
        P::Rezim rezim;
        P::PriStartu priStartu;
    } pripady[] = {
        {std::nullopt, 15, P::Rezim::pozastavit, P::PriStartu::ukoncit},
        {std::nullopt, 16, P::Rezim::pozastavit, P::PriStartu::pozastavit},
        {std::nullopt, 17, P::Rezim::pozastavit, P::PriStartu::pozastavit},
        {std::nullopt, 31, P::Rezim::pozastavit, P::PriStartu::pozastavit},
        {std::nullopt, 32, P::Rezim::bezet, P::PriStartu::zpomalit},
        {std::nullopt, 34, P::Rezim::bezet, P::PriStartu::zpomalit},
        {"pozastavit", 64, P::Rezim::pozastavit, P::PriStartu::pozastavit},
        {"bezet", 8, P::Rezim::bezet, P::PriStartu::zpomalit},
        {"Bezet", 8, P::Rezim::pozastavit, P::PriStartu::ukoncit},
        {"Bezet", 34, P::Rezim::bezet, P::PriStartu::zpomalit},
        {"", 34, P::Rezim::bezet, P::PriStartu::zpomalit},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.volba.value_or("(none)").toStdString() + " " + std::to_string(p.pamet));
        const P::Rezim r = P::rezim(p.volba, p.pamet);
        EXPECT_EQ(r, p.rezim);
        EXPECT_EQ(P::priStartu(r, p.pamet), p.priStartu);
    }
    // Of the three pairs tried, only true together with bezet lowers the number of threads to 4.
    EXPECT_EQ(P::vlakna(true, P::Rezim::bezet), 4);
    EXPECT_EQ(P::vlakna(false, P::Rezim::bezet), 8);
    EXPECT_EQ(P::vlakna(true, P::Rezim::pozastavit), 8);

    // The stored choice is read afresh on every call.
    Nastaveni::domena().nastavText(KliceNastaveni::prepisPriNahravani, "pozastavit");
    EXPECT_EQ(P::rezim(), P::Rezim::pozastavit);
    Nastaveni::domena().nastavText(KliceNastaveni::prepisPriNahravani, "bezet");
    EXPECT_EQ(P::rezim(), P::Rezim::bezet);
}

TEST_F(Priorita, PauseStopsTheRecogniserUntilTheRecordingEnds) {
    // Signals go only to children in the registry. Spici enters its child there, so a process
    // started in another way would not react.
    test::Spici whisper;
    P::registruj(whisper.pid(), P::Rezim::pozastavit);
    // stoji has three answers: true for stopped, false for not stopped, and no value when there is
    // no such process. Comparing with false therefore also proves that the child exists.
    EXPECT_EQ(P::stoji(whisper.pid()), false) << "nothing records yet";

    P::nastavNahravani(true, P::Rezim::pozastavit, 17);
    // A stop signal takes effect a little after it is sent, so the state is polled.
    EXPECT_TRUE(test::dockej([&] { return P::stoji(whisper.pid()) == true; }));
    P::nastavNahravani(false);
    EXPECT_TRUE(test::dockej([&] { return P::stoji(whisper.pid()) == false; }));
    // The result tells whether the run was ended because of a recording. It was merely paused, so
    // its work is not lost and the answer is false.
    EXPECT_FALSE(P::odregistruj(whisper.pid()));

    const QString log = test::TestovaciLog::cely();
    EXPECT_TRUE(log.contains(QString::fromUtf8(
        "Přepis: začalo nahrávání, běžící whisper je do jeho konce pozastavený\n")));
    EXPECT_TRUE(log.contains(QString::fromUtf8("Přepis: nahrávání skončilo, whisper pokračuje\n")));
}

TEST_F(Priorita, LittleMemoryEndsTheRecogniserAndReportsItOnce) {
    test::Spici whisper;
    P::registruj(whisper.pid(), P::Rezim::pozastavit);
    // 15 is just under the border of 16, so pozastavit ends the process here instead of stopping
    // it.
    P::nastavNahravani(true, P::Rezim::pozastavit, 15);
    EXPECT_TRUE(whisper.skoncil());
    // The first call hands over the report and removes it; a second one for the same pid must not
    // announce the ending again.
    EXPECT_TRUE(P::odregistruj(whisper.pid()));
    EXPECT_FALSE(P::odregistruj(whisper.pid()));
    EXPECT_TRUE(test::TestovaciLog::cely().contains(
        QString::fromUtf8("Přepis: začalo nahrávání, běžící whisper ukončuji (uvolní paměť), jeho "
                          "část se po nahrávání přepíše znovu\n")));
}

TEST_F(Priorita, RunningModeLowersThePriorityForGood) {
    test::Spici whisper;
    P::registruj(whisper.pid(), P::Rezim::bezet);
    P::nastavNahravani(true, P::Rezim::bezet, 34);
    EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(whisper.pid())), P::niceBezet);
    EXPECT_EQ(P::stoji(whisper.pid()), false);
    P::nastavNahravani(false);
    // The end of the recording leaves the priority lowered. On Linux an ordinary process may raise
    // a nice value but normally not bring it down again.
    EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(whisper.pid())), P::niceBezet);
    P::odregistruj(whisper.pid());
}

TEST_F(Priorita, ARunRegisteredDuringARecordingIsStoppedNeverEnded) {
    // With 8 a process registered before this call would be ended. This one is registered after
    // it, and then it is stopped whatever the memory.
    P::nastavNahravani(true, P::Rezim::pozastavit, 8);
    test::Spici whisper;
    P::registruj(whisper.pid(), P::Rezim::pozastavit);
    EXPECT_TRUE(test::dockej([&] { return P::stoji(whisper.pid()) == true; }));
    // The recording is still on at this point, so it is the unregistering, not the end of the
    // recording, that lets the child run again.
    EXPECT_FALSE(P::odregistruj(whisper.pid()));
    EXPECT_TRUE(test::dockej([&] { return P::stoji(whisper.pid()) == false; }))
        << "unregistering continues it, so it can end";
}

TEST_F(Priorita, RepeatedChangesAndChangesWithoutProcessesAreLoggedOnce) {
    const auto pocet = [](const QString& text) {
        return static_cast<int>(test::TestovaciLog::cely().count(text));
    };
    const QString zacatek = QString::fromUtf8("Přepis: začalo nahrávání, whisper běží dál");
    // The log may already hold this sentence from an earlier test, so the counts are compared with
    // this starting value.
    const int predtim = pocet(zacatek);
    P::nastavNahravani(true, P::Rezim::bezet, 34);  // nothing registered: no line
    P::nastavNahravani(false);
    EXPECT_EQ(pocet(zacatek), predtim);

    test::Spici whisper;
    P::registruj(whisper.pid(), P::Rezim::bezet);
    P::nastavNahravani(true, P::Rezim::bezet, 34);
    // Repeating the same state is no change and must add no second line.
    P::nastavNahravani(true, P::Rezim::bezet, 34);
    EXPECT_EQ(pocet(zacatek), predtim + 1);
    P::odregistruj(whisper.pid());
}

TEST_F(Priorita, AForgottenStoppedRecogniserIsContinued) {
    test::Spici whisper;
    P::registruj(whisper.pid(), P::Rezim::pozastavit);
    // Stops the child directly with no recording on, which gives the state that a missed continue
    // would leave behind.
    ASSERT_TRUE(P::zastav(whisper.pid()));
    ASSERT_TRUE(test::dockej([&] { return P::stoji(whisper.pid()) == true; }));
    P::pustZapomenuty(whisper.pid());
    EXPECT_TRUE(test::dockej([&] { return P::stoji(whisper.pid()) == false; }));
    EXPECT_TRUE(test::TestovaciLog::cely().contains(
        QString::fromUtf8("Přepis: whisper %1 stál, i když se nenahrává, pouštím ho dál\n")
            .arg(whisper.pid())));
    P::odregistruj(whisper.pid());

    EXPECT_FALSE(P::pokracuj(::getpid())) << "only children of the registry are signalled";
    // Reading the state works for processes outside the registry too; just the signalling is
    // restricted. The number in the next check lies above the highest pid Linux gives out, so it
    // belongs to no process.
    EXPECT_EQ(P::stoji(::getpid()), false);
    EXPECT_EQ(P::stoji(999'999'999), std::nullopt);
}

TEST_F(Priorita, WaitingForTheEndOfARecordingFollowsTheClock) {
    EXPECT_FALSE(P::pockejNaKonecNahravani()) << "nothing records";

    test::TestovaciHodiny hodiny;
    Nastaveni::domena().nastavText(KliceNastaveni::prepisPriNahravani, "pozastavit");
    P::nastavNahravani(true);
    // The quitting test answers true at its second question: one wait.
    std::atomic<int> otazek = 0;
    // The wait blocks until the test clock moves, and this thread is the one that moves it, so the
    // wait needs a thread of its own.
    auto cekani = std::async(std::launch::async, [&] {
        return P::pockejNaKonecNahravani([&] { return ++otazek >= 2; });
    });
    // One step of the clock would not be enough: the other thread may not have begun to wait when
    // it comes. Small steps go on until the wait returns.
    while (cekani.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        hodiny.posun(0.25);
    }
    EXPECT_TRUE(cekani.get());
    EXPECT_EQ(otazek, 2);

    // In the running mode nothing waits, even while recording.
    Nastaveni::domena().nastavText(KliceNastaveni::prepisPriNahravani, "bezet");
    EXPECT_FALSE(P::pockejNaKonecNahravani());
}

TEST_F(Priorita, PretendedRecordingInATestBuild) {
    ::setenv("KVELO_TEST_NAHRAVA", "1", 1);
    // The variable is read during this reset and its effect stays after the variable is removed.
    // Removing it at once keeps the reset in TearDown from switching the pretended recording on
    // again.
    P::obnovProTesty();
    ::unsetenv("KVELO_TEST_NAHRAVA");
    Nastaveni::domena().nastavText(KliceNastaveni::prepisPriNahravani, "pozastavit");
    EXPECT_TRUE(P::nahravaSe());
    // The pretended recording forces the running mode over the stored "pozastavit"; hence the 4
    // threads and no waiting below.
    EXPECT_EQ(P::rezim(), P::Rezim::bezet);
    EXPECT_FALSE(P::pozastaveno());
    EXPECT_EQ(P::vlaknaTed(), 4);
    EXPECT_FALSE(P::pockejNaKonecNahravani());
}

// Stopped whisper-cli copies of /bin/sleep, started through a shell that
// exits at once, so that they are orphans as after a crash of the program.
// Each starts in a session of its own: left in the test's process group, the
// kernel's SIGHUP and SIGCONT to a group that becomes orphaned while one of
// its members is stopped could wake them, when whatever else shares the
// group (a runner, a neighbouring test) ends.
class Osirele : public Priorita {
protected:
    pid_t osirely(const QString& program, bool zastavit) {
        // The shell starts the program in the background, writes its pid to the file and exits.
        // With -w setsid waits for the shell, so the pid file is complete when execute returns.
        const auto v = QProcess::execute(
            "setsid", {"-w", "/bin/sh", "-c", "\"$0\" 60 >/dev/null 2>&1 & echo $! > \"$1\"",
                       program, pidSoubor_});
        EXPECT_EQ(v, 0);
        QFile soubor(pidSoubor_);
        EXPECT_TRUE(soubor.open(QIODevice::ReadOnly));
        const auto pid = static_cast<pid_t>(soubor.readAll().trimmed().toInt());
        // Noted before the checks that follow, so TearDown ends the process even when one of them
        // fails.
        spustene_.push_back(pid);
        // Stopped only once it runs the program, not while still the shell.
        EXPECT_TRUE(test::dockej(
            [&] { return QFile::symLinkTarget(QString("/proc/%1/exe").arg(pid)) == program; }));
        if (zastavit) {
            ::kill(pid, SIGSTOP);
            EXPECT_TRUE(test::dockej([&] { return P::stoji(pid) == true; }));
        }
        return pid;
    }
    void TearDown() override {
        // SIGKILL also ends a stopped process, without continuing it first.
        for (const pid_t pid : spustene_) {
            ::kill(pid, SIGKILL);
        }
        Priorita::TearDown();
    }
    // QFile::copy does not overwrite, so each folder can be used once in a test.
    static QString kopie(const QString& slozka) {
        QDir().mkpath(slozka);
        const QString cil = slozka + "/whisper-cli";
        EXPECT_TRUE(QFile::copy("/bin/sleep", cil));
        return cil;
    }

    QString pidSoubor_ = test::TestovaciDomov::aktualni().novaSlozka("pid") + "/pid";
    std::vector<pid_t> spustene_;
};

TEST_F(Osirele, OnlyStoppedOrphansOfTheHelperFolderAreKilled) {
    const QString koren = test::TestovaciDomov::aktualni().novaSlozka("osirele");
    const QString helpery = koren + "/libexec/kvelo";
    const QString nas = kopie(helpery);
    const QString cizi = kopie(koren + "/jinde");

    // Four processes, of which three miss one condition each: one is running, one comes from
    // another folder, one still has its parent. The cleanup must pick the first alone.
    const pid_t stopped = osirely(nas, true);
    const pid_t bezici = osirely(nas, false);
    const pid_t jinde = osirely(cizi, true);
    // A stopped whisper-cli whose parent is this program is no orphan.
    auto dite = std::make_shared<PodrizenyProces>(nas, QStringList{"60"}, QStringList{},
                                                  std::nullopt, std::nullopt);
    ::kill(dite->pid(), SIGSTOP);
    ASSERT_TRUE(test::dockej([&] { return P::stoji(dite->pid()) == true; }));

    EXPECT_EQ(P::uklidOsirelych(helpery), 1);
    // No value passes as well as false, because a killed process may be gone altogether.
    EXPECT_TRUE(test::dockej([&] { return P::stoji(stopped) != true; }));
    EXPECT_EQ(P::stoji(bezici), false);
    EXPECT_EQ(P::stoji(jinde), true);
    EXPECT_EQ(P::stoji(dite->pid()), true);
    EXPECT_TRUE(test::TestovaciLog::cely().contains(QString::fromUtf8(
        "Přepis: ukončeno 1 zastavených osiřelých procesů whisper-cli po minulém běhu\n")));

    EXPECT_EQ(P::uklidOsirelych(koren + "/neni"), 0);
}

}  // namespace
}  // namespace kvelo
