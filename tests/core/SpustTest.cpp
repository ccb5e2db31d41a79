#include "Cekani.h"
#include "KonecProcesu.h"
#include "PomocnyProces.h"
#include "TestovaciDomov.h"
#include "TestovaciHodiny.h"
#include "TestovaciSoubory.h"
#include "core/Cesty.h"
#include "core/PodrizeneProcesy.h"
#include "core/Spust.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <future>

namespace kvelo {
namespace {

VysledekSpusteni sh(const QString& skript, const std::optional<QString>& vstup = std::nullopt,
                    double limit = 60) {
    return spust("/bin/sh", {"-c", skript}, vstup, limit);
}

TEST(Spust, ExitStatusAndBothStreams) {
    const auto v = sh("echo ven; echo chyba >&2; exit 3");
    EXPECT_EQ(v.kod, 3);
    EXPECT_EQ(v.vystup, "ven\n");
    EXPECT_EQ(v.chyby, "chyba\n");
}

TEST(Spust, LargeOutputOnBothStreamsComesBackWithTheEndOfTheErrors) {
    // Standard error is filled first: a runner that read standard output to
    // its end before looking at standard error would wait forever. Of
    // standard error only its last lines are kept, which is what logs and
    // messages show. Standard output stays within its bound, many pipes
    // full all the same.
    const auto v =
        sh("yes chyba | head -c 3000000 >&2; echo posledni >&2;"
           "head -c 1000000 /dev/zero | tr '\\0' o");
    EXPECT_EQ(v.kod, 0);
    EXPECT_EQ(v.vystup, QString(1000000, 'o'));
    EXPECT_LE(v.chyby.toUtf8().size(), PodrizenyProces::nejvysChyb);
    EXPECT_TRUE(v.chyby.startsWith(QStringLiteral("chyba\n")));
    EXPECT_TRUE(v.chyby.endsWith(QStringLiteral("chyba\nposledni\n")));
}

TEST(Spust, InputIsFedWhileOutputIsRead) {
    const QString vstup(1000000, 'i');
    EXPECT_EQ(spust("/bin/cat", {}, vstup).vystup, vstup);
    // A child that never reads its input neither blocks the runner nor
    // raises SIGPIPE here (the test program would die of it).
    const auto v = sh("exit 0", QString(5000000, 'x'));
    EXPECT_EQ(v.kod, 0);
    EXPECT_EQ(sh("cat; echo konec").vystup, "konec\n") << "without input: at its end at once";
}

// Standard output is bounded without the caller asking: a child that writes
// past the bound is ended, a clean exit after it included, and the run fails
// with the runner's code instead of passing the beginning for the whole.
TEST(Spust, OutputPastItsBoundEndsTheChildAndFailsTheRun) {
    const struct {
        const char* nazev;
        const char* skript;
    } pripady[] = {
        {"exits by itself", "head -c 5000000 /dev/zero"},
        {"writes without end", "cat /dev/zero"},
        {"lives on past the closed pipe", "trap '' PIPE; yes; exec sleep 600"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const auto v = sh(p.skript, std::nullopt, 600);
        EXPECT_EQ(v.kod, kodPresahu);
        EXPECT_EQ(v.vystup.size(), PodrizenyProces::nejvysVystupu);
        EXPECT_TRUE(v.chyby.endsWith(
            QString::fromUtf8("standardní výstup přesáhl 1\u00A0MB, program ukončen")))
            << v.chyby.toStdString();
    }
}

TEST(Spust, OutputIsDecodedWithReplacement) {
    EXPECT_EQ(sh("printf '\\377ok'").vystup, QString::fromUtf8("\xEF\xBF\xBDok"));
}

// Data come back as written, past the text's bound when the caller allows,
// and a child that writes more than the caller's bound fails the run.
TEST(Spust, DataComeBackAsWrittenWithinTheCallersBound) {
    QByteArray data;
    const auto v = spustSDaty("/bin/sh", {"-c", "printf '\\377\\000'; head -c 3000000 /dev/zero"},
                              4000000, 60, data);
    EXPECT_EQ(v.kod, 0);
    EXPECT_TRUE(v.vystup.isEmpty());
    EXPECT_EQ(data, QByteArray("\xFF\0", 2) + QByteArray(3000000, '\0'));

    const auto presah = spustSDaty("/bin/sh", {"-c", "cat /dev/zero"}, 1000, 600, data);
    EXPECT_EQ(presah.kod, kodPresahu);
    EXPECT_EQ(data.size(), 1000);
}

TEST(Spust, ProgramsThatCannotStart) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("nespustitelny");
    ASSERT_TRUE(test::zapisSoubor(slozka + "/skript", "#!/bin/sh\necho ne\n"));
    const struct {
        const char* nazev;
        QString program;
        std::optional<QString> adresar;
    } pripady[] = {
        {"missing", slozka + "/neni", std::nullopt},
        {"not executable", slozka + "/skript", std::nullopt},
        {"a folder", slozka, std::nullopt},
        {"missing working folder", "/bin/true", slozka + "/neni"},
        {"not looked up in the search path", "true", std::nullopt},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const auto v = spust(p.program, {}, std::nullopt, 60, p.adresar);
        EXPECT_EQ(v.kod, -1);
        EXPECT_TRUE(v.vystup.isEmpty());
        EXPECT_TRUE(v.chyby.startsWith(QString::fromUtf8("spuštění selhalo: ")))
            << v.chyby.toStdString();
    }
    EXPECT_EQ(PodrizeneProcesy::pocet(), 0);
}

TEST(Spust, WorkingFolder) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("pracovni");
    EXPECT_EQ(spust("/bin/pwd", {}, std::nullopt, 60, slozka).vystup, slozka + "\n");
}

// Runs `skript` with a time limit on a worker thread under a test clock.
// The script touches a marker file once it has written what the test
// expects, then sleeps; from then on the test advances the clock a second at
// a time until the runner returns, so neither the limit nor the grace
// periods after it cost real time.
VysledekSpusteni poLimitu(const QString& skript, double limit) {
    test::TestovaciHodiny hodiny;
    const QString znacka = test::TestovaciDomov::aktualni().novaSlozka("limit") + "/znacka";
    auto beh = std::async(std::launch::async, [&] {
        return sh(skript + "; touch '" + znacka + "'; exec sleep 30", std::nullopt, limit);
    });
    EXPECT_TRUE(test::dockej([&] { return QFile::exists(znacka); }))
        << "the child never got to its marker";
    while (beh.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        hodiny.posun(1);
    }
    return beh.get();
}

TEST(Spust, TimeLimitTerminatesAndKeepsTheOutputSoFar) {
    auto v = poLimitu("echo zacatek", 0.3);
    EXPECT_EQ(v.kod, -2);
    EXPECT_EQ(v.vystup, "zacatek\n");
    EXPECT_EQ(v.chyby, QString::fromUtf8("časový limit 0 s vypršel"));

    // A child that ignores SIGTERM is killed; the limit's fraction is cut off.
    v = poLimitu("trap '' TERM; echo zacatek; echo chyba >&2", 2.9);
    EXPECT_EQ(v.kod, -2);
    EXPECT_EQ(v.vystup, "zacatek\n");
    EXPECT_EQ(v.chyby, QString::fromUtf8("časový limit 2 s vypršel"));
    EXPECT_EQ(PodrizeneProcesy::pocet(), 0) << "unregistered after a time-out too";
}

TEST(Spust, CleanEnvironmentAndFixedSearchPath) {
    const struct {
        const char* nazev;
        const char* hodnota;
        bool predano;
    } promenne[] = {
        {"ANTHROPIC_API_KEY", "tajne", false},
        {"CLAUDECODE", "1", false},
        {"CLAUDE_CODE_SESSION_ID", "s", false},
        {"CLAUDE_CODE_", "x", false},
        // Only the access key, CLAUDECODE and the CLAUDE_CODE_ names.
        {"CLAUDE_PID", "42", true},
        {"CLAUDE_EFFORT", "vysoke", true},
        {"CLAUDEX", "zustava", true},
        {"CLAUDE_CODEX", "zustava", true},
        {"KVELO_PODPORA_TEST", "zustava", true},
    };
    for (const auto& p : promenne) {
        ::setenv(p.nazev, p.hodnota, 1);
    }
    const QByteArray puvodniPath = qgetenv("PATH");
    ::setenv("PATH", "/zly/adresar", 1);
    const auto v = spust("/usr/bin/env", {});
    ::setenv("PATH", puvodniPath.constData(), 1);
    for (const auto& p : promenne) {
        ::unsetenv(p.nazev);
    }

    const QStringList radky = v.vystup.split('\n', Qt::SkipEmptyParts);
    for (const auto& p : promenne) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(radky.contains(QString(p.nazev) + "=" + p.hodnota), p.predano);
    }
    EXPECT_TRUE(radky.contains(
        "PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin:" + Cesty::home() + "/.local/bin"));
    EXPECT_TRUE(radky.contains("HOME=" + Cesty::home()));
}

TEST(Spust, NoDescriptorLeaksIntoTheChild) {
    // A descriptor opened without close-on-exec, as other code might.
    const int otevreny = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(otevreny, 0);
    const int vysoky = ::dup2(otevreny, 77);
    const auto v = spust("/bin/ls", {"/proc/self/fd"});
    ::close(otevreny);
    ::close(vysoky);
    // 0, 1 and 2, and the one ls opened to read the folder.
    const QStringList fd = v.vystup.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(QSet<QString>(fd.begin(), fd.end()), (QSet<QString>{"0", "1", "2", "3"}));
}

TEST(Spust, ChildStartsWithDefaultSignalsWhateverThisProcessSet) {
    struct sigaction puvodniTerm {};
    struct sigaction ignorovat {};
    ignorovat.sa_handler = SIG_IGN;
    ::sigaction(SIGTERM, &ignorovat, &puvodniTerm);
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    sigset_t puvodniMaska;
    ::pthread_sigmask(SIG_BLOCK, &usr1, &puvodniMaska);
    const auto v = spust("/bin/grep", {"-E", "^Sig(Ign|Blk):", "/proc/self/status"});
    ::pthread_sigmask(SIG_SETMASK, &puvodniMaska, nullptr);
    ::sigaction(SIGTERM, &puvodniTerm, nullptr);
    EXPECT_EQ(v.vystup, "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

TEST(Spust, InputReachesAChildWhenThisProcessHasNoStandardInput) {
    // The input pipe then gets descriptor 0 here, already where the child
    // needs it.
    const int ulozeny = ::dup(STDIN_FILENO);
    ASSERT_GE(ulozeny, 0);
    ::close(STDIN_FILENO);
    const auto v = spust("/bin/cat", {}, QStringLiteral("vstup"));
    ::dup2(ulozeny, STDIN_FILENO);
    ::close(ulozeny);
    EXPECT_EQ(v.kod, 0);
    EXPECT_EQ(v.vystup, "vstup");
}

// A program that dies while the runner waits takes its child with it: no
// recogniser keeps running beside the work that the next start does again.
TEST(Spust, ChildEndsWhenTheProgramThatStartedItDies) {
    const struct {
        const char* nazev;
        int signal;
        const char* vlakno;
    } pripady[] = {
        {"killed, child started on a worker thread", SIGKILL, "vlakno"},
        {"killed, child started on the main thread", SIGKILL, "hlavni"},
        {"terminated", SIGTERM, "vlakno"},
    };
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("sirotek");
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QString soubor = slozka + "/" + p.vlakno + QString::number(p.signal);
        const auto pomocnik = test::spustPomocnika({"sirotek", soubor, p.vlakno});
        test::dockej([&] { return QFile::exists(soubor); });
        const auto vnuk = static_cast<pid_t>(test::prectiSoubor(soubor).trimmed().toInt());
        ASSERT_GT(vnuk, 0) << "the child never started";
        ASSERT_FALSE(test::procesSkoncil(vnuk));

        test::posliSignal(*pomocnik, p.signal);
        EXPECT_TRUE(pomocnik->waitForFinished(30000));
        EXPECT_EQ(pomocnik->exitStatus(), QProcess::CrashExit);
        EXPECT_TRUE(test::dockejKonceProcesu(vnuk)) << "the child outlived the program";
        if (!test::procesSkoncil(vnuk)) {
            ::kill(vnuk, SIGKILL);
        }
    }
}

TEST(PodrizeneProcesy, SignalsOnlyRegisteredChildren) {
    EXPECT_FALSE(PodrizeneProcesy::posliSignal(::getpid(), 0));
    EXPECT_FALSE(PodrizeneProcesy::ukoncuje());
}

// Ending all children sets the registry to quitting for good, so it runs in
// a process of its own.
TEST(PodrizeneProcesy, QuitSequenceResumesTerminatesAndKills) {
    const auto v = test::hodnoty(test::pomocnik({"ukonci"}));
    EXPECT_EQ(v["pocet"], "3");
    // SIGTERM ends the first; the stopped one was resumed, so SIGTERM ends it
    // too; the one that ignores SIGTERM dies of SIGKILL.
    EXPECT_EQ(v["kody"], "15,15,9");
    EXPECT_EQ(v["potom"], QString::fromUtf8("-1 aplikace se ukončuje"));
    EXPECT_EQ(v["znovu"], "0");
}

// A child that leads a group of its own (an AI client at quit) ends with the
// helpers it started.
TEST(PodrizeneProcesy, QuitSequenceEndsTheHelpersOfAGroupChild) {
    const QString soubor =
        test::TestovaciDomov::aktualni().novaSlozka("skupina") + QStringLiteral("/pid");
    const auto v = test::hodnoty(test::pomocnik({"ukonciSkupinu", soubor}));
    EXPECT_EQ(v["pomocnik"], "skoncil");
}

}  // namespace
}  // namespace kvelo
