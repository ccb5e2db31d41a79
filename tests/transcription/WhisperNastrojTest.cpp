/*
 * Checks how a whisper-cli executable is found, tested and given up on. The tests put scripted
 * replacements at the paths of a made-up installation, ask WhisperNastroj for a path or for a
 * reason not to use one, and compare the answer, the number of runs and the log. What it remembers
 * between the static calls (passed checks, bad marks, strikes) belongs to a version of a file, so
 * a test calls zmenSoubor() to start afresh on the same path. The order of calls within a test
 * matters, because runs and strikes add up.
 */
#include "transcription/WhisperNastroj.h"

#include "../processing/Pomoc.h"
#include "NahradniWhisper.h"
#include "Pripravky.h"
#include "TestovaciDomov.h"
#include "TestovaciHodiny.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"

#include <QFile>

#include <gtest/gtest.h>

#include <signal.h>
#include <chrono>
#include <future>

namespace kvelo {
namespace {

using test::NahradniWhisper;
using test::u;

// A made-up installation: the helper folder libexec/kvelo/ with the carried
// build, and another build elsewhere.
struct Instalace {
    // The other paths are built from koren and members are initialised in the order of their
    // declaration, so koren has to stay first. These are only names: nothing stands at pribaleny
    // or jiny until a test puts a file there.
    QString koren = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("instalace"));
    QString balicek = koren + QStringLiteral("/libexec/kvelo");
    QString pribaleny = koren + QStringLiteral("/libexec/kvelo/whisper-cli");
    QString jiny = koren + QStringLiteral("/jiny/whisper-cli");

    // Starts from an empty environment instead of the one the tests run in, so a KVELO_WHISPER set
    // on the computer cannot add a candidate. With sJinym false the variable is missing
    // altogether.
    QProcessEnvironment prostredi(bool sJinym = true) const {
        QProcessEnvironment p;
        if (sJinym) {
            p.insert(QStringLiteral("KVELO_WHISPER"), jiny);
        }
        return p;
    }
};

// No file is created here, yet every path is expected: the list is made from names alone, and
// whether a candidate can be used is decided later, in cesta().
TEST(WhisperNastroj, CandidatesInOrder) {
    const Instalace i;
    const QStringList systemove{QStringLiteral("/usr/local/bin/whisper-cli"),
                                QStringLiteral("/usr/bin/whisper-cli")};
    EXPECT_EQ(WhisperNastroj::kandidati(i.balicek, i.prostredi()),
              QStringList({i.pribaleny, i.jiny}) + systemove);
    // A variable that is set but empty has to give the same list as a missing one, with no empty
    // path among the candidates.
    QProcessEnvironment prazdna;
    prazdna.insert(QStringLiteral("KVELO_WHISPER"), QString());
    EXPECT_EQ(WhisperNastroj::kandidati(i.balicek, prazdna), QStringList{i.pribaleny} + systemove);
    EXPECT_EQ(WhisperNastroj::kandidati(i.balicek, i.prostredi(false)),
              QStringList{i.pribaleny} + systemove);
}

TEST(WhisperNastroj, TheBuildCarriesWhisperCliWhereTheProgramLooksForIt) {
    // kvelo finds its helper folder as ../libexec/kvelo from its own folder.
    const QString pomocne = QStringLiteral(KVELO_BIN_DIR "/../libexec/kvelo");
    // Makes sure that the folder really holds the program; otherwise the relative path would prove
    // nothing. The next check compares text, so the same file under another spelling of its path
    // would fail.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(KVELO_BIN_DIR "/kvelo")));
    EXPECT_EQ(WhisperNastroj::pribaleny(pomocne), test::pravyWhisper());
    EXPECT_TRUE(QFileInfo(test::pravyWhisper()).isExecutable());
}

TEST(WhisperNastroj, HelpCheckReasons) {
    // Two cases below are cut from this script and depend on its wording: one spoils the text "
    // -mc N", the other keeps all before "exit 0" and closes the open condition with its own
    // status.
    const QString napoveda = test::scenarNapovedy();
    const struct {
        const char* nazev;
        QString scenar;
        // Empty when the check passes, otherwise the exact reason. Only the first missing option
        // is named: a help with just --vad is blamed for -vm although -mc is missing too. A status
        // of 134 is an ordinary exit code here, while a child killed by SEGV gives the signal
        // number 11 with a note.
        std::optional<QString> duvod;
    } pripady[] = {
        {"every option listed", napoveda, std::nullopt},
        {"help on standard error counts too",
         QStringLiteral("{\n") + napoveda + QStringLiteral("} >&2\n"), std::nullopt},
        {"standard input is empty at once", QStringLiteral("read -r radek\n") + napoveda,
         std::nullopt},
        {"only --vad", QStringLiteral("echo '  --vad'\n"), u("nezná volbu -vm")},
        {"no help at all", QString(), u("nezná volbu --vad")},
        {"an option without a space before it does not count",
         QString(napoveda).replace(QStringLiteral("  -mc N"), QStringLiteral("x-mc N")),
         u("nezná volbu -mc")},
        {"non-zero status",
         napoveda.left(napoveda.indexOf(QStringLiteral("exit 0"))) + QStringLiteral("exit 3\nfi\n"),
         u("skončil s kódem 3")},
        {"a crash that the shell reports", QStringLiteral("exit 134\n"), u("skončil s kódem 134")},
        {"ended by a signal", QStringLiteral("kill -SEGV $$\n"), u("skončil s kódem 11 (signál)")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const NahradniWhisper w(test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("w")) +
                                    QStringLiteral("/whisper-cli"),
                                p.scenar);
        EXPECT_EQ(WhisperNastroj::zkusSpustit(w.cesta()), p.duvod);
        // Holds for the failing scripts too, so the arguments are recorded before the scenario
        // ends the process.
        EXPECT_EQ(w.argumenty(1), QStringList{QStringLiteral("--help")});
    }
}

// The second halves of the reasons are the system's messages for a missing file and for a denied
// permission, expected in English.
TEST(WhisperNastroj, HelpCheckOfFilesThatCannotRun) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("w"));
    const QString neni = slozka + QStringLiteral("/whisper-cli");
    EXPECT_EQ(WhisperNastroj::zkusSpustit(neni), u("nejde spustit: No such file or directory"));

    // The file now exists but may not be executed, which has to give a different reason from a
    // missing one. ASSERT stops the test if the write fails, as the old reason would then come
    // back.
    ASSERT_TRUE(test::zapisSoubor(neni, "#!/bin/sh\n"));
    EXPECT_EQ(WhisperNastroj::zkusSpustit(neni), u("nejde spustit: Permission denied"));
}

// Ties the options asked for in the help to the build that is really carried; the other help
// checks run only scripts.
TEST(WhisperNastroj, TheRealCarriedBuildPassesTheHelpCheck) {
    EXPECT_EQ(WhisperNastroj::zkusSpustit(test::pravyWhisper()), std::nullopt);
}

// Runs the help check on another thread while this one moves the test clock,
// as the seconds of a child that never answers would pass.
std::optional<QString> kontrolaSCasem(const QString& cesta) {
    // Created before the thread starts, so the check measures its limit by the test clock from the
    // beginning.
    test::TestovaciHodiny hodiny;
    auto vysledek =
        std::async(std::launch::async, [&] { return WhisperNastroj::zkusSpustit(cesta); });
    // Each 10 ms of real waiting moves the test clock by 0.25 s, so the limit of 5 s passes after
    // 20 steps, about 0.2 s of real time.
    while (vysledek.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        hodiny.posun(0.25);
    }
    return vysledek.get();
}

// Signal 0 delivers nothing and only asks whether the process exists. The test for a positive
// number is needed because toInt() gives 0 for text that is no number, and kill(0, 0) would ask
// about the test's own process group and succeed. A dead child that nobody has waited for still
// counts as existing.
bool procesBezi(const QString& souborSPid) {
    const pid_t pid = test::prectiSoubor(souborSPid).trimmed().toInt();
    return pid > 0 && ::kill(pid, 0) == 0;
}

TEST(WhisperNastroj, HelpCheckThatOverrunsLeavesNothingBehind) {
    // $$ is the number of the shell, and exec keeps it for the sleep, so the pid file names the
    // process that must be gone. An ignored TERM stays ignored across exec, so the second case
    // ends only by a stronger signal. In the third the shell ends at once, but the open output
    // still makes the check wait out its limit.
    const struct {
        const char* nazev;
        const char* scenar;
    } pripady[] = {
        {"silent until terminated", "echo $$ >\"$slozka/pid\"\nexec sleep 600\n"},
        {"ignores the request to terminate",
         "trap '' TERM\necho $$ >\"$slozka/pid\"\nexec sleep 600\n"},
        {"ends but a grandchild keeps the output open",
         "sleep 600 &\necho $! >\"$slozka/vnuk\"\necho $$ >\"$slozka/pid\"\nexit 0\n"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const NahradniWhisper w(test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("w")) +
                                    QStringLiteral("/whisper-cli"),
                                u(p.scenar));
        EXPECT_EQ(kontrolaSCasem(w.cesta()), u("neodpověděl do 5 s"));
        EXPECT_FALSE(procesBezi(w.slozka() + QStringLiteral("/pid")));
        // Only the last case writes this file. The test ends that grandchild itself, or it would
        // sleep on for ten minutes.
        QFile vnuk(w.slozka() + QStringLiteral("/vnuk"));
        if (vnuk.open(QIODevice::ReadOnly)) {
            ::kill(vnuk.readAll().trimmed().toInt(), SIGKILL);
        }
    }
}

TEST(WhisperNastroj, PassedCheckIsCachedPerFileVersion) {
    const Instalace i;
    const NahradniWhisper w(i.pribaleny, test::scenarNapovedy());
    EXPECT_EQ(WhisperNastroj::duvodNepouzit(w.cesta()), std::nullopt);
    EXPECT_EQ(WhisperNastroj::duvodNepouzit(w.cesta()), std::nullopt);
    EXPECT_EQ(w.pocetVolani(), 1);

    w.zmenSoubor();
    EXPECT_EQ(WhisperNastroj::duvodNepouzit(w.cesta()), std::nullopt);
    EXPECT_EQ(w.pocetVolani(), 2);

    // A failure is not cached: the next question runs the check again.
    w.nastavScenar(QStringLiteral("exit 1\n"));
    // Comes after the new scenario, so that the version judged next already fails; the pass of the
    // previous version no longer applies to it.
    w.zmenSoubor();
    EXPECT_EQ(WhisperNastroj::duvodNepouzit(w.cesta()), u("skončil s kódem 1"));
    EXPECT_EQ(WhisperNastroj::duvodNepouzit(w.cesta()), u("skončil s kódem 1"));
    // Two runs from the passed versions and one for each of the two failed questions.
    EXPECT_EQ(w.pocetVolani(), 4);
}

TEST(WhisperNastroj, ChoosesTheFirstUsableCandidate) {
    {
        SCOPED_TRACE("a working carried build wins over any other");
        const Instalace i;
        const NahradniWhisper pribaleny(i.pribaleny, test::scenarNapovedy());
        const NahradniWhisper jiny(i.jiny);
        EXPECT_EQ(WhisperNastroj::cesta(i.balicek, i.prostredi()), i.pribaleny);
        // No run at all shows that the search stops at the first usable candidate.
        EXPECT_EQ(jiny.pocetVolani(), 0);
    }
    {
        SCOPED_TRACE("without the carried build the next executable is taken unchecked");
        const Instalace i;
        // This script would fail a check, so being chosen proves that only the carried build is
        // checked.
        const NahradniWhisper jiny(i.jiny, QStringLiteral("exit 1\n"));
        EXPECT_EQ(WhisperNastroj::cesta(i.balicek, i.prostredi()), i.jiny);
        EXPECT_EQ(jiny.pocetVolani(), 0);
    }
    {
        SCOPED_TRACE("a candidate that is not executable is skipped");
        const Instalace i;
        const NahradniWhisper pribaleny(i.pribaleny, test::scenarNapovedy());
        QFile::setPermissions(i.pribaleny, QFile::ReadOwner | QFile::WriteOwner);
        // The two system paths remain candidates, so an expected nullopt needs a computer without
        // a usable whisper-cli there.
        EXPECT_EQ(WhisperNastroj::cesta(i.balicek, i.prostredi(false)), std::nullopt);
    }
}

TEST(WhisperNastroj, ABrokenCarriedBuildIsExcludedUntilItsFileChanges) {
    const Instalace i;
    const NahradniWhisper pribaleny(i.pribaleny, QStringLiteral("exit 134\n"));
    const NahradniWhisper jiny(i.jiny);

    // One call does it all: the check fails, the carried build is marked, the reason is logged and
    // the next candidate is returned.
    EXPECT_EQ(WhisperNastroj::cesta(i.balicek, i.prostredi()), i.jiny);
    EXPECT_TRUE(WhisperNastroj::jeVadny(i.pribaleny));
    EXPECT_TRUE(
        test::TestovaciLog::cely().contains(u("Whisper: ") + i.pribaleny +
                                            u(" nepoužiju (skončil s kódem 134), beru další v "
                                              "pořadí")));
    // Not tried again while the file is the same, even without another build.
    EXPECT_EQ(WhisperNastroj::cesta(i.balicek, i.prostredi(false)), std::nullopt);
    EXPECT_EQ(pribaleny.pocetVolani(), 1);

    // A new version is tested again and used when it passes.
    pribaleny.nastavScenar(test::scenarNapovedy());
    pribaleny.zmenSoubor();
    // The mark falls with the change of the file itself, before the new version has been run.
    EXPECT_FALSE(WhisperNastroj::jeVadny(i.pribaleny));
    EXPECT_EQ(WhisperNastroj::cesta(i.balicek, i.prostredi()), i.pribaleny);
    EXPECT_EQ(pribaleny.pocetVolani(), 2);
}

TEST(WhisperNastroj, ABuildMarkedBadAfterATranscriptionStaysExcluded) {
    const Instalace i;
    const NahradniWhisper pribaleny(i.pribaleny, test::scenarNapovedy());
    EXPECT_EQ(WhisperNastroj::cesta(i.balicek, i.prostredi(false)), i.pribaleny);
    // The mark comes from outside the help check and outweighs its cached pass: the next call
    // returns nothing although this version has passed.
    WhisperNastroj::oznacVadny(i.pribaleny, u("selhal při přepisu, záložní uspěl"));
    EXPECT_EQ(WhisperNastroj::cesta(i.balicek, i.prostredi(false)), std::nullopt);
    // The mark also drops the passed check, so a changed file is checked anew.
    pribaleny.zmenSoubor();
    EXPECT_EQ(WhisperNastroj::cesta(i.balicek, i.prostredi(false)), i.pribaleny);
    EXPECT_EQ(pribaleny.pocetVolani(), 2);
}

TEST(WhisperNastroj, ASlowCarriedBuildLendsItsTurnAndIsMarkedAtTheThirdStrike) {
    const Instalace i;
    const NahradniWhisper pribaleny(i.pribaleny, test::scenarNapovedy());
    const NahradniWhisper jiny(i.jiny);
    // Passed in place of the real check, so no time has to go by. The reason is all that it
    // returns, so a time-out can be told from other failures only by this text.
    const auto pomala = [](const QString&) { return std::optional(u("neodpověděl do 5 s")); };

    for (int pokus = 1; pokus <= 2; ++pokus) {
        SCOPED_TRACE(pokus);
        EXPECT_EQ(WhisperNastroj::cesta(i.balicek, i.prostredi(), pomala), i.jiny);
        EXPECT_FALSE(WhisperNastroj::jeVadny(i.pribaleny));
    }
    EXPECT_TRUE(test::TestovaciLog::cely().contains(
        u("Whisper: přibalený whisper-cli při kontrole neodpověděl do 5 s; tentokrát beru ") +
        i.jiny + u(", příště ho zkusím znovu")));
    // The third time-out still returns the other build, but now also marks the carried one, with a
    // note of repetition added to the logged reason.
    EXPECT_EQ(WhisperNastroj::cesta(i.balicek, i.prostredi(), pomala), i.jiny);
    EXPECT_TRUE(WhisperNastroj::jeVadny(i.pribaleny));
    EXPECT_TRUE(test::TestovaciLog::cely().contains(
        u("Whisper: ") + i.pribaleny + u(" nepoužiju (neodpověděl do 5 s (opakovaně))")));
}

TEST(WhisperNastroj, ASlowCarriedBuildWithoutAnotherIsUsedAndNotCounted) {
    const Instalace i;
    const NahradniWhisper pribaleny(i.pribaleny, test::scenarNapovedy());
    const auto pomala = [](const QString&) { return std::optional(u("neodpověděl do 5 s")); };
    for (int pokus = 1; pokus <= 3; ++pokus) {
        EXPECT_EQ(WhisperNastroj::cesta(i.balicek, i.prostredi(false), pomala), i.pribaleny);
    }
    EXPECT_FALSE(WhisperNastroj::jeVadny(i.pribaleny));
    // The call adds a strike and returns the new total, so 1 means that the three time-outs above
    // counted for nothing. It has to come after them, since it changes the count itself.
    EXPECT_EQ(WhisperNastroj::zapocitejLimit(i.pribaleny), 1);
    EXPECT_TRUE(test::TestovaciLog::cely().contains(
        u("Whisper: přibalený whisper-cli při kontrole neodpověděl do 5 s; jiný v počítači není, "
          "použiju ho")));
}

TEST(WhisperNastroj, StrikesCountPerFileVersion) {
    const Instalace i;
    const NahradniWhisper pribaleny(i.pribaleny);
    EXPECT_EQ(WhisperNastroj::zapocitejLimit(i.pribaleny), 1);
    EXPECT_EQ(WhisperNastroj::zapocitejLimit(i.pribaleny), 2);
    pribaleny.zmenSoubor();
    EXPECT_EQ(WhisperNastroj::zapocitejLimit(i.pribaleny), 1);
}

TEST(WhisperNastroj, FallbackAfterAFailedBuild) {
    const Instalace i;
    const NahradniWhisper pribaleny(i.pribaleny);
    const NahradniWhisper jiny(i.jiny);
    // Looks only at the candidates that follow the failed one. The last in the order therefore has
    // no fallback, and neither has a path that is not a candidate; the search does not start again
    // from the top.
    const auto zaloha = [&](const QString& selhala) {
        return WhisperNastroj::zalohaZa(selhala, i.balicek, i.prostredi());
    };
    EXPECT_EQ(zaloha(i.pribaleny), i.jiny);
    EXPECT_EQ(zaloha(i.jiny), std::nullopt);  // nothing usable after it here
    EXPECT_EQ(zaloha(QStringLiteral("/usr/bin/whisper-cli")), std::nullopt);
    EXPECT_EQ(zaloha(i.koren + QStringLiteral("/jinde/whisper-cli")), std::nullopt);

    // A fallback marked as bad is passed over like any other candidate.
    WhisperNastroj::oznacVadny(i.jiny, QStringLiteral("test"));
    EXPECT_EQ(zaloha(i.pribaleny), std::nullopt);
}

TEST(WhisperNastroj, MissingToolTexts) {
    const auto texty = WhisperNastroj::chybiText();
    // The texts hold no-break spaces, which look like plain ones in a failure message. Only the
    // start and the end of the advice are fixed here; its middle may change freely.
    EXPECT_EQ(texty.titulek, u("Přepis teď není k\u00A0dispozici."));
    EXPECT_TRUE(texty.napoveda.startsWith(u("Stáhni Kvelo znovu z\u00A0")));
    EXPECT_TRUE(texty.napoveda.endsWith(
        u(" a\u00A0nainstaluj ho na místo toho, které teď spouštíš. Nahrávky zůstanou.")));
}

}  // namespace
}  // namespace kvelo
