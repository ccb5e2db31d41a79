/*
 * Exercises the readiness check in layers: evaluating a Vstup into at most one Problem, limiting
 * how often a serious one is announced, and applying a result through the Sluzby callbacks. The
 * fixture plays the application: its callbacks store the shown problem, and its key goes back in
 * as the previous key of the next evaluation. The installed services and the memory of
 * announcements sit behind free functions and outlive a test, so the fixture resets both before
 * and after. The last tests use a real temporary folder and the PATH variable.
 */
#include "recorder/Pripravenost.h"

#include "Cekani.h"
#include "TestovaciHodiny.h"
#include "TestovaciLog.h"
#include "TestovaciSoubory.h"
#include "core/Cesty.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

namespace kvelo {
namespace {

using Pripravenost::Problem;
using Pripravenost::Vstup;

// The other fields keep their defaults, which the first row of the table below shows to mean no
// problem, so such a case depends on the free space alone.
Vstup sVolnem(std::int64_t volno) {
    Vstup v;
    v.volno = volno;
    return v;
}

// Reduces a problem to its key so that comparisons ignore the sentence; no problem stays nullopt
// and equals an expected nullopt.
std::optional<QString> klic(const std::optional<Problem>& p) {
    return p ? std::optional<QString>(p->klic) : std::nullopt;
}

TEST(Pripravenost, VyhodnoceniPodlePoradi) {
    // Fails in three ways at once (no writing, 1 MB free, no model), so the expected "zapis"
    // proves that it is ranked above the other two.
    Vstup nezapisuje;
    nezapisuje.zapis = false;
    nezapisuje.volno = 1'000'000;
    nezapisuje.maModel = false;
    Vstup plnyBezMikrofonu = sVolnem(1'000'000);
    plnyBezMikrofonu.maMikrofon = false;
    Vstup bezWhisperu;
    bezWhisperu.maWhisper = false;
    // A missing model that is already being prepared counts as no problem, unlike bezModelu below,
    // which differs only in that flag.
    Vstup modelSeStahuje;
    modelSeStahuje.maModel = false;
    modelSeStahuje.modelSeChysta = true;
    Vstup bezModelu;
    bezModelu.maModel = false;
    Vstup bezMikrofonu;
    bezMikrofonu.maMikrofon = false;

    // The previous key decides between the limits. 350 MB gives "misto" from nothing or after
    // "misto", but stays "misto-kriticke" after that key, and 400 MB is enough to leave it. 2.4 GB
    // still gives "misto" after a critical disk, yet nothing after "mikrofon", because only a
    // space key holds the warning up there.
    const struct {
        const char* nazev;
        Vstup vstup;
        std::optional<QString> predchozi;
        std::optional<QString> klic;
        bool vazny;
    } pripady[] = {
        {"vse v poradku", Vstup{}, std::nullopt, std::nullopt, false},
        {"zapis vyhrava", nezapisuje, std::nullopt, "zapis", true},
        {"kriticke misto pred mikrofonem", plnyBezMikrofonu, std::nullopt, "misto-kriticke", true},
        {"bez whisperu", bezWhisperu, std::nullopt, "whisper", true},
        {"model se stahuje", modelSeStahuje, std::nullopt, std::nullopt, false},
        {"bez modelu", bezModelu, std::nullopt, "model", true},
        {"bez mikrofonu", bezMikrofonu, std::nullopt, "mikrofon", false},
        {"malo mista", sVolnem(1'500'000'000), std::nullopt, "misto", false},
        {"350 MB poprve", sVolnem(350'000'000), std::nullopt, "misto", false},
        {"350 MB po malo", sVolnem(350'000'000), "misto", "misto", false},
        {"350 MB po kritickem", sVolnem(350'000'000), "misto-kriticke", "misto-kriticke", true},
        {"400 MB po kritickem", sVolnem(400'000'000), "misto-kriticke", "misto", false},
        {"2,4 GB po kritickem", sVolnem(2'400'000'000), "misto-kriticke", "misto", false},
        {"2,4 GB po jinem", sVolnem(2'400'000'000), "mikrofon", std::nullopt, false},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const auto problem = Pripravenost::vyhodnot(p.vstup, p.predchozi);
        EXPECT_EQ(klic(problem), p.klic);
        // Severity exists only with a problem; the false in rows that expect none is a filler.
        if (problem) {
            EXPECT_EQ(problem->vazny, p.vazny);
        }
    }
    // Sizes are decimal, with a decimal comma and a non-breaking space before the unit:
    // 1'500'000'000 bytes must read 1,5 GB.
    EXPECT_EQ(
        Pripravenost::vyhodnot(sVolnem(1'500'000'000), std::nullopt)->veta,
        QStringLiteral("Na disku zbývá jen 1,5\u00A0GB, hodina nahrávky zabere asi 1,4\u00A0GB. "
                       "Uvolni místo na disku."));
    // In the critical range the unit becomes MB, and the sentence says that recording will not
    // start instead of comparing with an hour of it.
    EXPECT_EQ(
        Pripravenost::vyhodnot(sVolnem(120'000'000), std::nullopt)->veta,
        QStringLiteral("Na disku zbývá jen 120\u00A0MB, nahrávání se nespustí. Uvolni místo na "
                       "disku."));
}

// The second argument maps a key to the time it was last announced. The day is counted per key and
// its end is inclusive.
TEST(Pripravenost, Oznamovani) {
    const QDateTime ted(QDate(2026, 3, 1), QTime(12, 0));
    const Problem vazny{QStringLiteral("model"), QStringLiteral("x"), true};
    const Problem lehky{QStringLiteral("mikrofon"), QStringLiteral("y"), false};
    // A problem that is not serious is not announced even with an empty history.
    EXPECT_FALSE(Pripravenost::maOznamit(lehky, {}, ted));
    EXPECT_TRUE(Pripravenost::maOznamit(vazny, {}, ted));
    // An announcement of another key, made this very moment, does not hold this one back.
    EXPECT_TRUE(Pripravenost::maOznamit(vazny, {{QStringLiteral("zapis"), ted}}, ted));
    // One second short of a day still blocks; the full 86,400 seconds below allow the next
    // announcement.
    EXPECT_FALSE(
        Pripravenost::maOznamit(vazny, {{QStringLiteral("model"), ted.addSecs(-86'399)}}, ted));
    EXPECT_TRUE(
        Pripravenost::maOznamit(vazny, {{QStringLiteral("model"), ted.addSecs(-86'400)}}, ted));
}

// The application's side of the check, recording what it was told.
class PripravenostAplikace : public ::testing::Test {
protected:
    // The callbacks capture the fixture and read its fields when called, so a test can flip
    // nahrava or maWhisper after they are installed.
    void SetUp() override {
        Pripravenost::zapomen();
        Pripravenost::Sluzby s;
        s.nahrava = [this] { return nahrava; };
        s.modelSeChysta = [] { return false; };
        s.obnovModel = [this] { ++obnoveniModelu; };
        s.nepripraveno = [this] { return zobrazeny; };
        // The keys must be compared before zobrazeny is overwritten. A new sentence under the same
        // key replaces the stored problem without raising zmen.
        s.nastavNepripraveno = [this](const std::optional<Problem>& p) {
            if (klic(p) != klic(zobrazeny)) {
                ++zmen;
            }
            zobrazeny = p;
        };
        s.oznam = [this](const QString& titulek, const QString& text) {
            EXPECT_EQ(titulek, QStringLiteral("Kvelo není připravené nahrávat"));
            oznameni.append(text);
        };
        // Each pass asks for the microphone once, so this counter tells how many passes gathered
        // anything.
        s.maMikrofon = [this] {
            ++sberu;
            return true;
        };
        s.maWhisper = [this] { return maWhisper.load(); };
        Pripravenost::nastavSluzby(std::move(s));
    }
    // The installed callbacks point into this fixture, so they have to be replaced before it is
    // destroyed.
    void TearDown() override {
        Pripravenost::nastavSluzby({});
        Pripravenost::zapomen();
    }

    // Feeds the key now shown back as the previous one; without that loop the hysteresis would
    // have nothing to hold on to.
    void pouzij(std::int64_t volno) {
        Pripravenost::pouzij(Pripravenost::vyhodnot(
            sVolnem(volno), zobrazeny ? zobrazeny->klic : std::optional<QString>()));
    }

    test::TestovaciHodiny hodiny;
    bool nahrava = false;
    int obnoveniModelu = 0;
    int zmen = 0;  // changes of the key shown
    // Atomic, as is maWhisper, because the gathering callbacks run on the check's queue while the
    // test reads and writes on its own thread.
    std::atomic<int> sberu = 0;
    std::atomic<bool> maWhisper = true;
    std::optional<Problem> zobrazeny;
    QStringList oznameni;
};

// 2.1 GB shows nothing, 1.9 GB brings "misto", 2.2 and 2.4 GB keep it, and 2.6 GB clears it. A
// single limit of 2 GB would already have cleared it at 2.2.
TEST_F(PripravenostAplikace, HystereseMeniStavJenDvakrat) {
    test::TestovaciLog log;
    for (std::int64_t volno :
         {2'100'000'000LL, 1'900'000'000LL, 2'200'000'000LL, 2'400'000'000LL, 2'600'000'000LL}) {
        pouzij(volno);
        if (volno == 1'900'000'000LL) {
            EXPECT_EQ(klic(zobrazeny), QStringLiteral("misto"));
        }
    }
    // The figure in the sentence follows the disk; the key changes twice.
    EXPECT_EQ(zmen, 2);
    EXPECT_FALSE(zobrazeny);
    EXPECT_TRUE(oznameni.isEmpty());
    const QString radky = log.nove();
    // The log line carries the figure from the pass in which the key appeared.
    EXPECT_EQ(radky.count(QStringLiteral("Připravenost: misto: Na disku zbývá jen 1,9\u00A0GB")),
              1);
    EXPECT_EQ(radky.count(QStringLiteral("Připravenost: zase připraveno nahrávat")), 1);
}

TEST_F(PripravenostAplikace, VaznyProblemSeOznamujeJednouDenne) {
    test::TestovaciLog log;
    // Passes no previous key on purpose or not, the outcome is the same: that the problem lasts
    // must be recognised from the shown state, since obnoveniModelu stays at 1 below.
    const auto model = [] {
        Vstup v;
        v.maModel = false;
        Pripravenost::pouzij(Pripravenost::vyhodnot(v, std::nullopt));
    };
    model();
    EXPECT_EQ(oznameni.size(), 1);
    EXPECT_EQ(obnoveniModelu, 1);
    // The clock goes to 86,399 s after the first announcement, where the second call stays quiet,
    // and then one second further, where it announces again.
    hodiny.posun(86'399);
    model();
    EXPECT_EQ(oznameni.size(), 1);
    hodiny.posun(1);
    model();
    EXPECT_EQ(oznameni.size(), 2);
    // Logged and recovered only when it appeared, not while it lasts.
    EXPECT_EQ(obnoveniModelu, 1);
    EXPECT_EQ(log.nove().count(QStringLiteral("Připravenost: model: Chybí model pro přepis")), 1);

    // A full disk already announced by the recording's safeguard waits a day.
    Pripravenost::uzOznameno(QStringLiteral("misto-kriticke"), Hodiny::ted());
    // The problem is still shown under its key; only the announcement is held back, until the
    // clock has moved by a whole day.
    pouzij(100'000'000);
    EXPECT_EQ(klic(zobrazeny), QStringLiteral("misto-kriticke"));
    EXPECT_EQ(oznameni.size(), 2);
    hodiny.posun(86'400);
    pouzij(100'000'000);
    EXPECT_EQ(oznameni.size(), 3);
}

TEST_F(PripravenostAplikace, BehemNahravaniNicNedela) {
    nahrava = true;
    // Applying directly is ignored too, so a result that was gathered earlier and arrives during a
    // recording changes nothing.
    Pripravenost::pouzij(Problem{QStringLiteral("whisper"), QStringLiteral("x"), true});
    EXPECT_FALSE(zobrazeny);
    EXPECT_TRUE(oznameni.isEmpty());
    Pripravenost::zkontroluj();
    // Gives anything queued for this thread a chance to run before the counter is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(sberu, 0);

    // The first pass after the recording gathers and applies.
    nahrava = false;
    // Makes the pass end in a visible problem, which is what the wait below looks for.
    maWhisper = false;
    Pripravenost::zkontroluj();
    test::dockejSUdalostmi([&] { return zobrazeny.has_value(); });
    EXPECT_EQ(sberu, 1);
    EXPECT_EQ(klic(zobrazeny), QStringLiteral("whisper"));
    EXPECT_EQ(oznameni.size(), 1);
}

// A pass runs on the check's queue while the main thread may install other
// services: it asks the services installed when it was asked for.
TEST_F(PripravenostAplikace, PruchodSePtaSluzebZeSveChvile) {
    // The callbacks capture these locals by reference, so the test has to wait for both passes
    // before it returns; the wait on pouzito does that.
    std::atomic<int> whisperu = 0;
    std::atomic<bool> prvniCeka = false;
    std::atomic<bool> pustit = false;
    std::atomic<int> mikrofonuPrvnich = 0;
    std::atomic<int> mikrofonuDruhych = 0;
    int pouzito = 0;
    Pripravenost::Sluzby prvni;
    prvni.maMikrofon = [&] {
        ++mikrofonuPrvnich;
        return true;
    };
    // The first pass holds the queue until the main thread has installed
    // the second set.
    prvni.maWhisper = [&] {
        // Only the first call blocks. The second pass gets 2 here and goes straight through.
        if (++whisperu == 1) {
            prvniCeka = true;
            EXPECT_TRUE(test::dockej([&] { return pustit.load(); }));
        }
        return true;
    };
    Pripravenost::nastavSluzby(std::move(prvni));
    Pripravenost::zkontroluj();
    // Once the first pass is known to be held inside maWhisper, the next request is certain to
    // queue up behind it.
    ASSERT_TRUE(test::dockej([&] { return prvniCeka.load(); }));
    Pripravenost::zkontroluj();

    Pripravenost::Sluzby druhe;
    // Both checks were requested before this set is installed, so its nahrava is reached only when
    // their results are applied, once for each.
    druhe.nahrava = [&] {
        ++pouzito;
        return false;
    };
    druhe.maMikrofon = [&] {
        ++mikrofonuDruhych;
        return true;
    };
    Pripravenost::nastavSluzby(std::move(druhe));
    // Released only after the second set is in place; earlier, the second pass could gather before
    // the exchange and prove nothing.
    pustit = true;
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return pouzito >= 2; }));
    EXPECT_EQ(pouzito, 2);
    // Both passes gathered from the first set, though the second pass began after the exchange,
    // while applying asked the newly installed set.
    EXPECT_EQ(mikrofonuPrvnich, 2);
    EXPECT_EQ(mikrofonuDruhych, 0);
}

TEST(Pripravenost, ZkouskaZapisu) {
    QTemporaryDir t;
    const QString slozka = t.filePath(QStringLiteral("a/b"));
    EXPECT_TRUE(Pripravenost::jdeZapsat(slozka));
    // Hidden entries are listed as well, so a trial file left behind under a dotted name would be
    // caught.
    EXPECT_TRUE(
        QDir(slozka).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    // A path below a regular file cannot become a folder whatever the permissions, so this case
    // fails even for a privileged user.
    ASSERT_TRUE(test::zapisSoubor(t.filePath(QStringLiteral("soubor")), {}));
    EXPECT_FALSE(Pripravenost::jdeZapsat(t.filePath(QStringLiteral("soubor/pod"))));
}

// The settings openers depend on what is installed: each case puts only
// those programs on the search path.
TEST(Pripravenost, OtviraniNastaveni) {
    // PATH belongs to the whole process; it is put back at the end so that later tests find their
    // programs.
    const QByteArray puvodni = qgetenv("PATH");
    // Rows with two programs fix the preference, such as baobab before xdg-open. PODPORA is a
    // placeholder for the support folder, filled in when the arguments are compared. The key
    // "model" has no settings to open, whatever is installed.
    const struct {
        QStringList programy;
        const char* klic;
        std::optional<QString> program;
        QStringList argumenty;
    } pripady[] = {
        {{"baobab", "xdg-open"}, "misto", "baobab", {"PODPORA"}},
        {{"xdg-open"}, "misto-kriticke", "xdg-open", {"PODPORA"}},
        {{}, "misto", std::nullopt, {}},
        {{"gnome-control-center", "pavucontrol"}, "mikrofon", "gnome-control-center", {"sound"}},
        {{"pavucontrol"}, "mikrofon", "pavucontrol", {}},
        {{}, "mikrofon", std::nullopt, {}},
        {{"baobab", "pavucontrol"}, "model", std::nullopt, {}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.klic);
        QTemporaryDir bin;
        for (const QString& program : p.programy) {
            ASSERT_TRUE(test::zapisSoubor(bin.filePath(program), "#!/bin/sh\n"));
            // A file on the search path counts as a program only when it is executable.
            QFile::setPermissions(bin.filePath(program),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        qputenv("PATH", bin.path().toLocal8Bit());
        const auto n = Pripravenost::nastaveni(QString::fromLatin1(p.klic));
        // Stops here on a mismatch, because the block below dereferences p.program whenever n has
        // a value.
        ASSERT_EQ(n.has_value(), p.program.has_value());
        if (n) {
            EXPECT_EQ(n->program, bin.filePath(*p.program));
            QStringList argumenty = p.argumenty;
            argumenty.replaceInStrings(QStringLiteral("PODPORA"), Cesty::podpora());
            EXPECT_EQ(n->argumenty, argumenty);
            EXPECT_EQ(n->nazev, QString::fromLatin1(p.klic) == QStringLiteral("mikrofon")
                                    ? QStringLiteral("Otevřít nastavení zvuku…")
                                    : QStringLiteral("Spravovat úložiště…"));
        }
    }
    qputenv("PATH", puvodni);
}

}  // namespace
}  // namespace kvelo
