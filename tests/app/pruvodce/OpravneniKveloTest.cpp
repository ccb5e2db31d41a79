// The wizard's permission service over the real central state object; its
// own metering and check on a private sound server (PulseAudio, then
// PipeWire) whose microphone hears a tone.

#include "app/pruvodce/OpravneniKvelo.h"

#include "../NahravaniAppStavu.h"
#include "KonecProcesu.h"
#include "SoukromyZvukovyServer.h"

#include "wizard/PruvodceUrovne.h"

#include <QDeadlineTimer>

#include <csignal>

namespace kvelo {
namespace {

using test::SoukromyZvukovyServer;

struct TichyTon final : ZvukoveOvladani::Prehravani {};

class OpravneniKvelo : public Nahravani,
                       public ::testing::WithParamInterface<SoukromyZvukovyServer::Druh> {
protected:
    void SetUp() override {
        Nahravani::SetUp();
        server = std::make_unique<SoukromyZvukovyServer>(GetParam());
        KVELO_VYZADUJ_SERVER(*server);
        ASSERT_TRUE(server->nastavMikrofonAVystup());
        ton = server->hrajTon(QStringLiteral("kvelo_hlas"), 440, 60);
        ASSERT_NE(ton, nullptr);
        sluzba = std::make_unique<SluzbaOpravneniKvelo>(
            stav(), ovladace().nahravani, std::shared_ptr<ZvukovySystem>(otevriZvukovySystem()),
            [](QString&) { return std::make_unique<TichyTon>(); });
    }

    void TearDown() override {
        sluzba.reset();
        Nahravani::TearDown();
    }

    std::unique_ptr<SoukromyZvukovyServer> server;
    std::unique_ptr<SluzbaOpravneniKvelo> sluzba;
    QProcess* ton = nullptr;
};

// The meter serves the last caller only, and when a recording starts it
// reads the recorder's level for that same caller.
TEST_P(OpravneniKvelo, MeteringServesTheLastCallerAndMovesOntoTheRecorder) {
    EXPECT_FALSE(sluzba->nazevMikrofonu().isEmpty());
    int prvni = 0;
    double druha = 0;
    int druhychPriNahravani = 0;
    sluzba->spustMereniMikrofonu([&](double) { ++prvni; });
    sluzba->spustMereniMikrofonu([&](double u) {
        druha = std::max(druha, u);
        if (stav().nahrava()) {
            ++druhychPriNahravani;
        }
    });
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return druha >= 0.3; }));
    EXPECT_EQ(prvni, 0);

    zacni();
    bez(1);
    EXPECT_TRUE(test::dockejSUdalostmi([&] { return druhychPriNahravani >= 5; }));
    sluzba->zastavMereniMikrofonu();
    const int pocet = druhychPriNahravani;
    bez(0.5);
    EXPECT_EQ(druhychPriNahravani, pocet);
    EXPECT_EQ(prvni, 0);
}

// A silent microphone fills the meter's history with silence and then
// leaves the meter alone: the same picture is not painted again and again.
TEST_P(OpravneniKvelo, ASilentMicrophoneStopsFeedingTheMeterOnceItsHistoryIsSilent) {
    double nejvys = 0;
    int tichychZaSebou = 0;
    int urovni = 0;
    sluzba->spustMereniMikrofonu([&](double u) {
        nejvys = std::max(nejvys, u);
        tichychZaSebou = u == 0 ? tichychZaSebou + 1 : 0;
        ++urovni;
    });
    ASSERT_TRUE(test::dockejSUdalostmi([&] { return nejvys >= 0.3; }));
    test::posliSignal(*ton, SIGTERM);
    ASSERT_TRUE(
        test::dockejSUdalostmi([&] { return tichychZaSebou >= PruvodceUrovne::delkaHistorie; }));
    // About twenty more chunks of silence come from the server meanwhile.
    const int pocet = urovni;
    const QDeadlineTimer chvile(1000);
    while (!chvile.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(urovni, pocet);
    EXPECT_EQ(tichychZaSebou, PruvodceUrovne::delkaHistorie);
}

TEST_P(OpravneniKvelo, TheCheckAnswersNoneWithoutTheMicrophoneOrWhenARecordingStarts) {
    {
        SCOPED_TRACE("no microphone permission");
        ::setenv("KVELO_TEST_POVOLENI", "mikrofon=zamitnuto,zvuk=povoleno", 1);
        std::optional<std::optional<bool>> vysledek;
        sluzba->zkontrolujTicho([](double) {}, [&](std::optional<bool> v) { vysledek = v; });
        ASSERT_TRUE(vysledek.has_value()) << "answered at once";
        EXPECT_FALSE(*vysledek);
        ::setenv("KVELO_TEST_POVOLENI", "mikrofon=povoleno,zvuk=povoleno,oznameni=povoleno", 1);
    }
    {
        SCOPED_TRACE("a recording starts mid-check");
        const test::TestovaciLog log;
        int prvniHotovo = 0;
        std::optional<std::optional<bool>> vysledek;
        sluzba->zkontrolujTicho([](double) {}, [&](std::optional<bool>) { ++prvniHotovo; });
        sluzba->zkontrolujTicho([](double) {}, [&](std::optional<bool> v) { vysledek = v; });
        bez(0.5);
        zacni();
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return vysledek.has_value(); }));
        EXPECT_EQ(*vysledek, std::nullopt);
        EXPECT_EQ(prvniHotovo, 0) << "a replaced check never answers";
        EXPECT_TRUE(log.nove().contains(u("Průvodce: začalo nahrávání, kontrola ticha přerušena")));
    }
}

// Where the desktop cannot tell whether the computer's sound may be taken,
// nobody is asked and nothing is granted: only the check proves the others'
// track. What the desktop tells wins.
TEST_P(OpravneniKvelo, TheComputerSoundIsNeverGrantedWithoutAnAnswer) {
    const auto pozadejZvuk = [&] {
        std::optional<PruvodcePovoleni> odpoved;
        sluzba->pozadej(PruvodceOpravneni::zvukSystemu, [&](PruvodcePovoleni p) { odpoved = p; });
        EXPECT_TRUE(test::dockejSUdalostmi([&] { return odpoved.has_value(); }));
        return odpoved;
    };
    ::setenv("KVELO_TEST_POVOLENI", "mikrofon=povoleno,zvuk=nelze", 1);
    EXPECT_FALSE(sluzba->zvukSePovoluje());
    EXPECT_EQ(sluzba->stav(PruvodceOpravneni::zvukSystemu), PruvodcePovoleni::nezjisteno);
    EXPECT_EQ(pozadejZvuk(), PruvodcePovoleni::nezjisteno);
    EXPECT_EQ(sluzba->stav(PruvodceOpravneni::zvukSystemu), PruvodcePovoleni::nezjisteno);

    ::setenv("KVELO_TEST_POVOLENI", "mikrofon=povoleno,zvuk=zamitnuto", 1);
    EXPECT_TRUE(sluzba->zvukSePovoluje());
    EXPECT_EQ(sluzba->stav(PruvodceOpravneni::zvukSystemu), PruvodcePovoleni::zamitnuto)
        << "what the desktop tells wins";
    EXPECT_EQ(pozadejZvuk(), PruvodcePovoleni::zamitnuto);
    ::setenv("KVELO_TEST_POVOLENI", "mikrofon=povoleno,zvuk=povoleno,oznameni=povoleno", 1);
}

// A server with its microphone is ready; one that answers nobody grants
// nothing, however the microphone is asked for.
TEST_P(OpravneniKvelo, WithoutASoundServerTheMicrophoneIsNotGranted) {
    EXPECT_EQ(sluzba->serverZvuku(), PruvodceServerZvuku::pripraven);
    const QByteArray predtim = qgetenv("KVELO_TEST_POVOLENI");
    const QByteArray server = qgetenv("PULSE_SERVER");
    ::unsetenv("KVELO_TEST_POVOLENI");
    ::setenv("PULSE_SERVER", "unix:/nonexistent", 1);
    {
        SluzbaOpravneniKvelo bezServeru(stav(), ovladace().nahravani,
                                        std::shared_ptr<ZvukovySystem>(otevriZvukovySystem()));
        EXPECT_EQ(bezServeru.serverZvuku(), PruvodceServerZvuku::nebezi);
        EXPECT_NE(bezServeru.stav(PruvodceOpravneni::mikrofon), PruvodcePovoleni::povoleno);
        std::optional<PruvodcePovoleni> odpoved;
        bezServeru.pozadej(PruvodceOpravneni::mikrofon, [&](PruvodcePovoleni p) { odpoved = p; });
        ASSERT_TRUE(test::dockejSUdalostmi([&] { return odpoved.has_value(); }));
        EXPECT_NE(*odpoved, PruvodcePovoleni::povoleno);
        EXPECT_TRUE(bezServeru.nazevMikrofonu().isEmpty());
    }
    ::setenv("PULSE_SERVER", server.constData(), 1);
    ::setenv("KVELO_TEST_POVOLENI", predtim.constData(), 1);
}

INSTANTIATE_TEST_SUITE_P(Servery, OpravneniKvelo, test::obaZvukoveServery(),
                         test::nazevZvukovehoServeru);

}  // namespace
}  // namespace kvelo
