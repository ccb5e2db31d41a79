#include "Pomoc.h"
#include "TestovaciDomov.h"
#include "TestovaciHodiny.h"
#include "TestovaciSoubory.h"
#include "core/Cesty.h"
#include "core/KliceNastaveni.h"
#include "core/Nastaveni.h"
#include "core/PodrizenyProces.h"
#include "core/Spust.h"
#include "processing/CasovyLimit.h"
#include "processing/PrioritaPrepisu.h"
#include "processing/ZpSpust.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <future>

namespace kvelo {
namespace {

ZpVystup sh(const QString& skript, const std::optional<QString>& vstup = std::nullopt,
            double limit = 60, bool whisper = false,
            const std::function<void(const QString&)>& naRadek = {}) {
    return zpSpust("/bin/sh", {"-c", skript}, vstup, limit, std::nullopt, whisper, naRadek);
}

// Runs `beh` on another thread and moves the test clock by `krok` seconds
// every few milliseconds until it returns.
ZpVystup sPosunem(test::TestovaciHodiny& hodiny, double krok, std::function<ZpVystup()> beh) {
    auto vysledek = std::async(std::launch::async, std::move(beh));
    while (vysledek.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        hodiny.posun(krok);
    }
    return vysledek.get();
}

class ZpSpust : public ::testing::Test {
protected:
    void SetUp() override { PrioritaPrepisu::obnovProTesty(); }
    void TearDown() override {
        Nastaveni::domena().odeber(KliceNastaveni::prepisPriNahravani);
        PrioritaPrepisu::obnovProTesty();
        EXPECT_EQ(PodrizeneProcesy::pocet(), 0) << "every run leaves the registry";
    }
};

TEST_F(ZpSpust, StatusStreamsAndInput) {
    auto v = sh("echo ven; printf 'chyba\\377' >&2; exit 3");
    EXPECT_EQ(v.kod, 3);
    EXPECT_EQ(v.vystup, "ven\n");
    EXPECT_EQ(v.chyba, QString::fromUtf8("chyba\xEF\xBF\xBD"));

    EXPECT_EQ(zpSpust("/bin/cat", {}, QString::fromUtf8("vstup ž")).vystup,
              QString::fromUtf8("vstup ž"));
    EXPECT_EQ(sh("cat; echo konec").vystup, "konec\n") << "no input: end of file at once";
    EXPECT_EQ(sh("exit 0", QString(3'000'000, 'x')).kod, 0) << "unread input neither blocks nor "
                                                               "raises SIGPIPE";

    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("zp-pracovni");
    EXPECT_EQ(zpSpust("/bin/pwd", {}, std::nullopt, 60, slozka).vystup, slozka + "\n");
}

TEST_F(ZpSpust, ErrorLinesSplitAtCarriageReturnAndLineFeed) {
    // The pieces arrive in separate writes, so a line end may come in a
    // later chunk than its text.
    ZpRadky radky;
    const auto v =
        sh("printf 'a\\r' >&2; sleep 0.05; printf '\\nb\\n' >&2; sleep 0.05; printf c >&2",
           std::nullopt, 60, false, [&](const QString& r) { radky.pridej(r); });
    EXPECT_EQ(radky.snimek(), (QStringList{"a", "b"}));
    EXPECT_EQ(v.chyba, "a\r\nb\nc");
}

TEST_F(ZpSpust, ProgramsThatCannotStart) {
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka("zp-nespustitelny");
    ASSERT_TRUE(test::zapisSoubor(slozka + "/skript", "#!/bin/sh\n"));
    const struct {
        const char* nazev;
        QString program;
        std::optional<QString> adresar;
    } pripady[] = {
        {"missing", slozka + "/neni", std::nullopt},
        {"not executable", slozka + "/skript", std::nullopt},
        {"missing working folder", "/bin/true", slozka + "/neni"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const auto v = zpSpust(p.program, {}, std::nullopt, 60, p.adresar);
        EXPECT_EQ(v.kod, -1);
        EXPECT_TRUE(v.vystup.isEmpty());
        EXPECT_TRUE(v.chyba.startsWith(QString::fromUtf8("spuštění ") + p.program +
                                       QString::fromUtf8(" selhalo: ")))
            << v.chyba.toStdString();
    }
}

TEST_F(ZpSpust, NoChildStartsWhileTheApplicationQuits) {
    // Quitting is for good, so it happens in a child of the test program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PodrizeneProcesy::ukonciVse(0);
            const auto v = zpSpust("/bin/true", {});
            std::exit(v.kod == -1 && v.chyba == QString::fromUtf8("aplikace se ukončuje") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The thirteen variables a calling claude leaves are removed by name; any
// other, a CLAUDE_CODE_ setting of the user's own included, reaches the
// child.
TEST_F(ZpSpust, CleanEnvironmentAndFixedSearchPath) {
    const struct {
        const char* nazev;
        bool predano;
    } promenne[] = {
        {"ANTHROPIC_API_KEY", false},
        {"CLAUDECODE", false},
        {"CLAUDE_CODE_ENTRYPOINT", false},
        {"CLAUDE_CODE_SESSION_ID", false},
        {"CLAUDE_CODE_CHILD_SESSION", false},
        {"CLAUDE_CODE_SESSION_ATTENDED", false},
        {"CLAUDE_CODE_BRIDGE_SESSION_ID", false},
        {"CLAUDE_CODE_MESSAGING_SOCKET", false},
        {"CLAUDE_CODE_MESSAGING_TOKEN", false},
        {"CLAUDE_CODE_EXECPATH", false},
        {"CLAUDE_CODE_CHILD_NOTES_DIR", false},
        {"CLAUDE_PID", false},
        {"CLAUDE_EFFORT", false},
        {"CLAUDE_CODE_USE_VERTEX", true},
        {"CLAUDEX", true},
        {"KVELO_ZUSTAVA", true},
    };
    for (const auto& p : promenne) {
        ::setenv(p.nazev, "ano", 1);
    }
    const auto v = zpSpust("/usr/bin/env", {});
    for (const auto& p : promenne) {
        ::unsetenv(p.nazev);
    }
    const QStringList radky = v.vystup.split('\n', Qt::SkipEmptyParts);
    for (const auto& p : promenne) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(radky.contains(QString(p.nazev) + "=ano"), p.predano);
    }
    EXPECT_TRUE(radky.contains(
        "PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin:" + Cesty::home() + "/.local/bin"));
}

TEST_F(ZpSpust, TimeLimitOnTheClockTerminatesThenKills) {
    test::TestovaciHodiny hodiny;
    const struct {
        const char* nazev;
        QString skript;
    } pripady[] = {
        {"ends on SIGTERM", "echo ven; echo chyba >&2; exec sleep 60"},
        {"ignores SIGTERM", "trap '' TERM; echo ven; echo chyba >&2; sleep 60"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // Output first, so the limit strikes while the child sleeps.
        std::atomic<bool> zacal = false;
        auto beh = std::async(std::launch::async, [&] {
            return sh(p.skript, std::nullopt, 1800.7, false, [&](const QString&) { zacal = true; });
        });
        ASSERT_TRUE(test::dockej([&] { return zacal.load(); }));
        const auto v = sPosunem(hodiny, 100, [&] { return beh.get(); });
        EXPECT_EQ(v.kod, -2);
        EXPECT_EQ(v.vystup, "ven\n");
        EXPECT_EQ(v.chyba, QString::fromUtf8("chyba\n\nČasový limit 1800 s vypršel."));
    }
}

// Standard error is kept only as far as logs and messages use it, its last
// lines: a tool that writes hundreds of megabytes there, or never stops,
// costs no more memory than one that writes a page.
TEST_F(ZpSpust, ErrorOutputKeepsItsLastLines) {
    const auto v = sh("yes 'radek chyby' | head -c 30000000 >&2; echo 'posledni radek' >&2; exit 4");
    EXPECT_EQ(v.kod, 4);
    EXPECT_LE(v.chyba.toUtf8().size(), PodrizenyProces::nejvysChyb);
    EXPECT_TRUE(v.chyba.startsWith(QStringLiteral("radek chyby\n"))) << "cut at a line's start";
    EXPECT_TRUE(v.chyba.endsWith(QStringLiteral("radek chyby\nposledni radek\n")));
    EXPECT_EQ(zpPosledniRadek(v.chyba), QStringLiteral("posledni radek"));

    // One line without an end: its end, from a whole character (the cut
    // falls inside a two-byte letter).
    const auto radek = sh("{ yes 'žž' | tr -d '\\n' | head -c 3000000; printf x; } >&2");
    EXPECT_EQ(radek.chyba, QString(32767, QChar(0x017E)) + QLatin1Char('x'));
}

// The lines handed out while the child runs are bounded the same way: a line
// that never ends is passed on with its beginning when it does.
TEST_F(ZpSpust, ErrorLineWithoutEndIsPassedOnWithItsBeginning) {
    ZpRadky radky;
    const auto v = sh("head -c 3000000 /dev/zero | tr '\\0' x >&2; printf '\\nkonec\\n' >&2",
                      std::nullopt, 60, false, [&](const QString& r) { radky.pridej(r); });
    EXPECT_EQ(v.kod, 0);
    EXPECT_EQ(radky.snimek(),
              (QStringList{QString(PodrizenyProces::nejvysChyb, 'x'), QStringLiteral("konec")}));
}

// Every stream of every child is bounded, whether the caller sets a bound
// or not: a child that writes past it is ended as soon as it does, whether
// the closed pipe ends it or not and long before its time limit, and the
// run fails with the runner's own code instead of passing a truncated
// output for the whole.
TEST_F(ZpSpust, OutputPastItsBoundEndsTheChildAndFailsTheRun) {
    const qsizetype mib = 1024 * 1024;
    const struct {
        const char* nazev;
        QString skript;
        ZpMeze meze;
        qsizetype drzeno;  // bytes of standard output kept
        QString proc;
    } pripady[] = {
        {"standard output without end",
         "cat /dev/zero",
         {},
         mib,
         QString::fromUtf8("standardní výstup přesáhl 1\u00A0MB, program ukončen")},
        {"a caller's own bound",
         "yes",
         {MezProudu::zacatek(1000)},
         1000,
         QString::fromUtf8("standardní výstup přesáhl 1\u00A0kB, program ukončen")},
        {"lives on past the closed pipe",
         "trap '' PIPE; yes; exec sleep 1800",
         {MezProudu::zacatek(1000)},
         1000,
         QString::fromUtf8("standardní výstup přesáhl 1\u00A0kB, program ukončen")},
        {"standard error past a total bound",
         "yes chyba >&2",
         {MezProudu::zacatek(mib), MezProudu::konec(100, 1000000)},
         0,
         QString::fromUtf8("chybový výstup přesáhl 1\u00A0MB, program ukončen")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const ZpVystup v = zpSpust("/bin/sh", {"-c", p.skript}, std::nullopt, 1800, std::nullopt,
                                   false, {}, p.meze);
        EXPECT_TRUE(v.vystupPresahl);
        EXPECT_EQ(v.kod, kodPresahu);
        EXPECT_EQ(v.vystup.size(), p.drzeno);
        EXPECT_EQ(zpPosledniRadek(v.chyba), p.proc);
        EXPECT_LE(v.chyba.size(), 300);
        EXPECT_FALSE(v.chyba.contains(QStringLiteral("Časový limit")));
    }
    const ZpVystup podLimitem = zpSpust("/bin/sh", {"-c", "printf 1234"}, std::nullopt, 60,
                                        std::nullopt, false, {}, {MezProudu::zacatek(4)});
    EXPECT_FALSE(podLimitem.vystupPresahl);
    EXPECT_EQ(podLimitem.kod, 0);
    EXPECT_EQ(podLimitem.vystup, "1234");
}

// A child that ends by itself after writing more than the default bound has
// not given its whole output either: its run fails, however it exits.
TEST_F(ZpSpust, WritingPastTheDefaultBoundFailsEvenWithACleanExit) {
    const ZpVystup v = sh("head -c 50000000 /dev/zero");
    EXPECT_EQ(v.kod, kodPresahu);
    EXPECT_EQ(v.vystup.size(), PodrizenyProces::nejvysVystupu);
    EXPECT_EQ(zpPosledniRadek(v.chyba),
              QString::fromUtf8("standardní výstup přesáhl 1\u00A0MB, program ukončen"));
}

// A process that the child started lives in its group: a time-out ends it
// too, instead of leaving it running with the pipes open.
TEST_F(ZpSpust, TimeLimitEndsWhatTheChildStarted) {
    test::TestovaciHodiny hodiny;
    std::atomic<bool> zacal = false;
    auto beh = std::async(std::launch::async, [&] {
        return sh("sleep 60 & echo $!; echo chyba >&2; wait", std::nullopt, 1800.7, false,
                  [&](const QString&) { zacal = true; });
    });
    ASSERT_TRUE(test::dockej([&] { return zacal.load(); }));
    const auto v = sPosunem(hodiny, 100, [&] { return beh.get(); });
    EXPECT_EQ(v.kod, -2);
    const QString pomocnik = v.vystup.trimmed();
    ASSERT_FALSE(pomocnik.isEmpty());
    // Gone, or a zombie waiting for its new parent to collect it.
    EXPECT_TRUE(test::dockej([&] {
        const QByteArray stav =
            test::prectiSoubor(QStringLiteral("/proc/") + pomocnik + QStringLiteral("/stat"));
        return stav.isEmpty() || stav.mid(stav.lastIndexOf(')') + 2, 1) == "Z";
    })) << "sleep "
        << pomocnik.toStdString() << " still runs";
}

TEST_F(ZpSpust, RecognitionTimeDoesNotCountWhilePaused) {
    test::TestovaciHodiny hodiny;
    Nastaveni::domena().nastavText(KliceNastaveni::prepisPriNahravani, "pozastavit");

    // Not paused: the clock's time counts.
    auto v = sPosunem(hodiny, 100, [] { return sh("exec sleep 60", std::nullopt, 900, true); });
    EXPECT_EQ(v.kod, -2);
    EXPECT_TRUE(v.chyba.endsWith(QString::fromUtf8("\nČasový limit 900 s vypršel.")));

    // A recording stops the run; 1000 s pass on the clock while it is
    // stopped. The child is then let go by hand while the recording still
    // runs, and it ends by itself after a real second of sleep: the runner
    // looks at its limit at least once meanwhile, and must not end it.
    std::atomic<pid_t> pid = 0;
    auto beh = std::async(std::launch::async, [&] {
        return sh("echo $$ >&2; exec sleep 2", std::nullopt, 900, true,
                  [&](const QString& radek) { pid = radek.toInt(); });
    });
    ASSERT_TRUE(test::dockej([&] { return pid != 0; }));
    PrioritaPrepisu::nastavNahravani(true, PrioritaPrepisu::Rezim::pozastavit, 17);
    ASSERT_TRUE(test::dockej([&] { return PrioritaPrepisu::stoji(pid) == true; }));
    hodiny.posun(1000);
    EXPECT_TRUE(PrioritaPrepisu::pokracuj(pid));
    v = beh.get();
    EXPECT_EQ(v.kod, 0) << v.chyba.toStdString();
}

TEST_F(ZpSpust, ARecordingThatEndsARecognitionRun) {
    // With little memory a starting recording terminates the run: a
    // non-zero status becomes -3, a clean exit stays 0.
    const struct {
        const char* nazev;
        QString skript;
        int kod;
    } pripady[] = {
        {"dies of SIGTERM", "echo start >&2; exec sleep 60", PrioritaPrepisu::kodPreruseno},
        {"exits 0 on SIGTERM",
         "trap 'kill $!; exit 0' TERM; echo start >&2; sleep 60 >/dev/null 2>&1 & wait", 0},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        std::atomic<bool> zacal = false;
        auto beh = std::async(std::launch::async, [&] {
            return sh(p.skript, std::nullopt, 900, true, [&](const QString&) { zacal = true; });
        });
        ASSERT_TRUE(test::dockej([&] { return zacal.load(); }));
        PrioritaPrepisu::nastavNahravani(true, PrioritaPrepisu::Rezim::pozastavit, 15);
        EXPECT_EQ(beh.get().kod, p.kod);
        PrioritaPrepisu::nastavNahravani(false);
    }
}

TEST(CasovyLimit, CountsOnlyTheTimeThatIsNotPaused) {
    test::TestovaciHodiny hodiny;
    CasovyLimit limit(900);
    hodiny.posun(600);
    EXPECT_FALSE(limit.krok(true));
    hodiny.posun(899);
    EXPECT_FALSE(limit.krok(false));
    EXPECT_DOUBLE_EQ(limit.zbyva(), 1);
    hodiny.posun(1);
    EXPECT_TRUE(limit.krok(false));
}

TEST(ZpPosledniRadek, LastNonEmptyTrimmedLineCutTo200Characters) {
    const QString dlouhy = QString(150, 'a') + QString(150, 'b');
    const struct {
        QString text;
        QString radek;
    } pripady[] = {
        {"a\nb  \n\n\n", "b"},
        {"", ""},
        {" \n\t\r\n", ""},
        {"prvni\r\n  druha\t\r", "druha"},
        {"x\n" + dlouhy, dlouhy.left(200)},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.text.toStdString());
        EXPECT_EQ(zpPosledniRadek(p.text), p.radek);
    }
}

}  // namespace
}  // namespace kvelo
