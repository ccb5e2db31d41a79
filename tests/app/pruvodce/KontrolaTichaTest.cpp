// The computer-sound check and the mute probe against a private sound
// server (PulseAudio, then PipeWire) with a null output as the default: the
// tone really goes out on the output and comes back through its monitor.

#include "app/pruvodce/KontrolaTicha.h"
#include "app/pruvodce/VystupZtlumeny.h"

#include "Cekani.h"
#include "SoukromyZvukovyServer.h"
#include "TestovaciDomov.h"
#include "TestovaciLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::SoukromyZvukovyServer;

// Stands for a tone that started without error but sends nothing to the output, so the check hears
// silence.
struct TichyTon final : ZvukoveOvladani::Prehravani {};

// Lets the event loop run for a while (the check's ticks).
void chvili(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// Every test in this fixture runs once for each sound server given by the parameter. The helpers
// wrap the check's sources so that the times of its tones and of its end can be compared with its
// schedule.
class KontrolaTichaTest : public ::testing::TestWithParam<SoukromyZvukovyServer::Druh> {
protected:
    void SetUp() override {
        server = std::make_unique<SoukromyZvukovyServer>(GetParam());
        KVELO_VYZADUJ_SERVER(*server);
        ASSERT_TRUE(server->nastavMikrofonAVystup());
        // Opened last, when the private server already has its microphone and its output.
        zvuk = std::shared_ptr<ZvukovySystem>(otevriZvukovySystem());
    }

    // Sources for a check that records by itself: the empty level says that the application is not
    // recording. The tone passed in is wrapped so that each start is noted in seconds on `hodiny`.
    KontrolaTicha::Zdroje zdroje(KontrolaTicha::PrehravacTonu ton) {
        return {zvuk, [] { return std::optional<float>(); },
                [this, ton = std::move(ton)](QString& chyba) {
                    startyTonu.push_back(hodiny.elapsed() / 1000.0);
                    return ton(chyba);
                },
                docasna};
    }

    // Runs the check to its end; the seconds it took and its result.
    std::optional<bool> probehni(KontrolaTicha& k) {
        std::optional<bool> vysledek;
        // Has to start before the check, because the tone wrapper and the final report both
        // measure from here.
        hodiny.start();
        k.spust([](double) {},
                [&](bool slyseno) {
                    vysledek = slyseno;
                    konec = hodiny.elapsed() / 1000.0;
                });
        // If no report comes before the wait gives up, the result stays empty and matches neither
        // of the expected answers.
        test::dockejSUdalostmi([&] { return vysledek.has_value(); });
        return vysledek;
    }

    // Folders of the check that are still in the temporary folder, found by its name prefix;
    // hidden ones count too.
    QStringList zbyleSlozky() const {
        return QDir(docasna).entryList({KontrolaTicha::predponaSlozky + QStringLiteral("*")},
                                       QDir::Dirs | QDir::Hidden);
    }

    std::unique_ptr<SoukromyZvukovyServer> server;
    std::shared_ptr<ZvukovySystem> zvuk;
    const QString docasna = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("tmp"));
    QElapsedTimer hodiny;
    std::vector<double> startyTonu;
    double konec = 0;
};

TEST_P(KontrolaTichaTest, TheToneOnTheDefaultOutputIsHeardAfterItStarts) {
    KontrolaTicha k(zdroje(KontrolaTicha::tonNaVychozimVystupu()));
    EXPECT_EQ(probehni(k), std::optional<bool>(true));
    ASSERT_FALSE(startyTonu.empty());
    // Hearing the tone before it was played would mean that the check reacted to something else,
    // so the order is schedule, start of the tone, result. Ending under the limit shows that it
    // did not wait for the time to run out.
    EXPECT_GE(startyTonu.front(), KontrolaTicha::casyTonu[0]);
    EXPECT_GE(konec, startyTonu.front());
    EXPECT_LT(konec, KontrolaTicha::limit);
    EXPECT_TRUE(zbyleSlozky().isEmpty()) << zbyleSlozky().join(u' ').toStdString();
}

TEST_P(KontrolaTichaTest, SilenceEndsFalseAfterExactlyTwoTones) {
    KontrolaTicha k(zdroje([](QString&) { return std::make_unique<TichyTon>(); }));
    EXPECT_EQ(probehni(k), std::optional<bool>(false));
    ASSERT_EQ(startyTonu.size(), 2U);
    EXPECT_GE(startyTonu[0], KontrolaTicha::casyTonu[0]);
    EXPECT_GE(startyTonu[1], KontrolaTicha::casyTonu[1]);
    // Not before its limit; how long after it depends on the machine's load.
    EXPECT_GE(konec, KontrolaTicha::limit);
    EXPECT_TRUE(zbyleSlozky().isEmpty());
}

// Cancelled mid-check, as when the wizard closes or the application quits:
// no report, no folder, no recorder left.
TEST_P(KontrolaTichaTest, CleaningUpMidCheckReportsNothingAndLeavesNoFolder) {
    // Lives outside the block, so a report that came after the check was destroyed would still be
    // caught.
    bool nahlaseno = false;
    {
        KontrolaTicha k(zdroje([](QString&) { return std::make_unique<TichyTon>(); }));
        k.spust([](double) {}, [&](bool) { nahlaseno = true; });
        // The folder is there as soon as `spust` returns, before the event loop has run.
        ASSERT_EQ(zbyleSlozky().size(), 1);
        const QFileInfo slozka(QDir(docasna).filePath(zbyleSlozky().front()));
        // The recording may hold private sound, so the group and others must have neither read nor
        // write permission; masking with those four bits has to leave nothing.
        EXPECT_EQ(slozka.permissions() &
                      (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                  QFile::Permissions());
        chvili(300);
        // Emits the application's quitting signal without really quitting. The folder has to be
        // gone while `k` still exists, so the clean-up cannot be left to the destructor alone.
        QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit");
        EXPECT_TRUE(zbyleSlozky().isEmpty());
    }
    // Gives a late callback the chance to run before its absence is checked.
    chvili(200);
    EXPECT_FALSE(nahlaseno);
}

TEST_P(KontrolaTichaTest, WhileTheApplicationRecordsItOnlyReadsThatLevel) {
    // The level is zero until the tone starts and 0.5 afterwards, so the check can succeed only by
    // reading this value after the first tone. One tone is then enough.
    float uroven = 0;
    KontrolaTicha::Zdroje z = zdroje([&](QString&) {
        uroven = 0.5F;
        return std::make_unique<TichyTon>();
    });
    // A level that is present, even zero, says that the application is recording. The check then
    // makes no recording of its own, and the temporary folder stays empty.
    z.urovenAplikace = [&] { return std::optional<float>(uroven); };
    KontrolaTicha k(std::move(z));
    EXPECT_EQ(probehni(k), std::optional<bool>(true));
    EXPECT_EQ(startyTonu.size(), 1U);
    EXPECT_TRUE(QDir(docasna).isEmpty());
}

TEST_P(KontrolaTichaTest, AFolderThatCannotBeMadeEndsFalseAtOnce) {
    // An ordinary file stands where the folder should be, so nothing can be created under it,
    // whatever rights the user running the test has.
    QFile soubor(QDir(docasna).filePath(QStringLiteral("soubor")));
    ASSERT_TRUE(soubor.open(QIODevice::WriteOnly));
    soubor.close();
    const test::TestovaciLog log;
    KontrolaTicha::Zdroje z = zdroje([](QString&) { return std::make_unique<TichyTon>(); });
    z.docasnaSlozka = soubor.fileName();
    KontrolaTicha k(std::move(z));
    std::optional<bool> vysledek;
    k.spust([](double) {}, [&](bool s) { vysledek = s; });
    // Checked without running the event loop: the failure has to be reported before `spust`
    // returns.
    EXPECT_EQ(vysledek, std::optional<bool>(false));
    // Lets the event loop run on after the report, since a check that has failed must not go on to
    // play a tone.
    chvili(1500);
    EXPECT_TRUE(startyTonu.empty());
    EXPECT_TRUE(log.nove().contains(QStringLiteral("Průvodce: kontrola ticha se nespustila: ")));
}

TEST_P(KontrolaTichaTest, MuteProbeReadsTheDefaultOutput) {
    struct Pripad {
        const char* popis;
        QStringList pactl;
        bool ztlumeny;
    };
    const QString nul = QStringLiteral("kvelo_nul");
    const QString hlasitost = QStringLiteral("set-sink-volume");
    // The boundary lies between 1 % and 2 %: an output that is not muted but stands at 1 % still
    // counts as muted.
    const std::vector<Pripad> pripady{
        {"muted", {QStringLiteral("set-sink-mute"), nul, QStringLiteral("1")}, true},
        {"unmuted at 1 %", {hlasitost, nul, QStringLiteral("1%")}, true},
        {"at 2 %", {hlasitost, nul, QStringLiteral("2%")}, false},
        {"at 100 %", {hlasitost, nul, QStringLiteral("100%")}, false},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.popis);
        // The mute switch is separate from the volume, so without this the first case would leave
        // the output muted for all the volume cases.
        ASSERT_TRUE(server->pactl({QStringLiteral("set-sink-mute"), nul, QStringLiteral("0")}));
        ASSERT_TRUE(server->pactl(p.pactl));
        EXPECT_EQ(vystupZtlumeny(*zvuk), p.ztlumeny);
    }
}

TEST_P(KontrolaTichaTest, MuteProbeWithoutAnOutputIsFalse) {
    // Muted before it is removed, so a probe that still answered from the old output would say
    // true and fail the test.
    ASSERT_TRUE(server->pactl(
        {QStringLiteral("set-sink-mute"), QStringLiteral("kvelo_nul"), QStringLiteral("1")}));
    ASSERT_TRUE(
        server->pactl({QStringLiteral("unload-module"), QStringLiteral("module-null-sink")}));
    // The sound system learns of the removal with a delay, so the probe has to wait until the
    // default output is gone.
    test::dockej([&] { return !zvuk->vychoziVystup().has_value(); });
    EXPECT_FALSE(vystupZtlumeny(*zvuk));
}

INSTANTIATE_TEST_SUITE_P(Servery, KontrolaTichaTest, test::obaZvukoveServery(),
                         test::nazevZvukovehoServeru);

}  // namespace
}  // namespace kvelo
