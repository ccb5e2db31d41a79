// The recorder against a real sound server started for the test (PulseAudio,
// then PipeWire through its PulseAudio server): a tone played into a sink
// that feeds a virtual microphone, another tone played to the default
// output, and what lands in the segment files measured.

#include "recorder/Nahravac.h"

#include "SoukromyZvukovyServer.h"
#include "TestovaciDomov.h"
#include "Zvuk.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>

namespace kvelo {
namespace {

using test::SoukromyZvukovyServer;

constexpr double tonMikrofonu = 440;
constexpr double tonPocitace = 1000;
// Played on the second output only, so the new segment shows which output
// it came from.
constexpr double tonDruhehoVystupu = 1500;

class NahravacDemonTest : public ::testing::TestWithParam<SoukromyZvukovyServer::Druh> {
protected:
    void SetUp() override {
        server = std::make_unique<SoukromyZvukovyServer>(GetParam());
        KVELO_VYZADUJ_SERVER(*server);
        // A second output, and a sink whose monitor is remapped into an
        // ordinary input: the microphone of the test.
        ASSERT_TRUE(
            server->pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                           QStringLiteral("sink_name=kvelo_druhy")}));
        ASSERT_TRUE(
            server->pridejMikrofon(QStringLiteral("kvelo_hlas"), QStringLiteral("kvelo_mikrofon")));
        ASSERT_TRUE(
            server->pactl({QStringLiteral("set-default-sink"), QStringLiteral("kvelo_nul")}));
        ASSERT_TRUE(server->pactl(
            {QStringLiteral("set-default-source"), QStringLiteral("kvelo_mikrofon")}));
        zvuk = std::shared_ptr<ZvukovySystem>(otevriZvukovySystem());
        rec = std::make_unique<Nahravac>(zvuk, Nahravac::ZdrojSpanku());
        rec->onPredani = [this](const NahravacPredani& p) {
            const std::lock_guard zamek(zamek_);
            predani.push_back(p);
        };
    }

    void TearDown() override { rec.reset(); }

    void hraj(const QString& vystup, double hz) {
        ASSERT_NE(server->hrajTon(vystup, hz, 20), nullptr);
    }

    // Lets real time pass with the event loop running: the recording itself.
    static void nahravej(double sekund) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < sekund * 1000) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
    }

    std::vector<NahravacPredani> predaniKopie() {
        const std::lock_guard zamek(zamek_);
        return predani;
    }

    std::unique_ptr<SoukromyZvukovyServer> server;
    std::shared_ptr<ZvukovySystem> zvuk;
    std::unique_ptr<Nahravac> rec;
    std::mutex zamek_;
    std::vector<NahravacPredani> predani;
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("demon"));
};

TEST_P(NahravacDemonTest, EachTrackHoldsItsOwnSignal) {
    hraj(QStringLiteral("kvelo_hlas"), tonMikrofonu);
    hraj(QStringLiteral("kvelo_nul"), tonPocitace);
    nahravej(1);  // the players' own start-up, not the recorder's
    rec->start(slozka, QDateTime::currentDateTime());
    nahravej(5);
    rec->stop();

    struct Stopa {
        const char* soubor;
        double ma;
        double nema;
    };
    for (const Stopa& s : {Stopa{"mic-001.caf", tonMikrofonu, tonPocitace},
                           Stopa{"system-001.caf", tonPocitace, tonMikrofonu}}) {
        SCOPED_TRACE(s.soubor);
        const test::SouborCaf caf =
            test::nactiCaf(slozka + QLatin1Char('/') + QString::fromUtf8(s.soubor));
        const std::vector<float> v = test::prvniKanal(caf);
        const double delka = caf.sekund();
        // Most of the 5 s: a server may take most of a second to deliver
        // the first buffers, which the segment's offset then accounts for.
        EXPECT_GT(delka, 3.0);
        EXPECT_LT(delka, 5.5);
        // The players' sines have an amplitude of 0.3, which a loaded
        // server may start delivering late; the other tone must be absent
        // throughout.
        EXPECT_GT(test::nejsilnejsiCtvrtsekunda(v, s.ma, caf.frekvence), 0.2);
        EXPECT_LT(test::amplitudaTonu(v, s.nema, caf.frekvence), 0.045);
    }
}

TEST_P(NahravacDemonTest, ANewDefaultOutputHandsTheComputerSoundOver) {
    hraj(QStringLiteral("kvelo_hlas"), tonMikrofonu);
    hraj(QStringLiteral("kvelo_nul"), tonPocitace);
    hraj(QStringLiteral("kvelo_druhy"), tonDruhehoVystupu);
    nahravej(1);
    rec->start(slozka, QDateTime::currentDateTime());
    nahravej(2);
    ASSERT_TRUE(server->pactl({QStringLiteral("set-default-sink"), QStringLiteral("kvelo_druhy")}));
    // A loaded server may take a few seconds to deliver from the new
    // output; then a little more of it is recorded.
    std::optional<NahravacPredani> h;
    for (int i = 0; i < 150 && !h; ++i) {
        nahravej(0.1);
        for (const auto& p : predaniKopie()) {
            if (p.stopa == kvelo::Stopa::system) {
                h = p;
            }
        }
    }
    nahravej(1.5);
    rec->stop();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->stary, QStringLiteral("system-001.caf"));
    EXPECT_EQ(h->novy, QStringLiteral("system-002.caf"));
    // A loaded server may start the new output's monitor with silence or
    // deliver it with gaps: some stretch of the new segment must carry the
    // new output's tone. The old segment holds the old output's tone until
    // the switch; from there on its source follows the default output to
    // the new one until its successor takes over, and never goes back. (The
    // server may move the first player to the new default output too, so
    // the old tone after the switch is not a sign of the wrong source.)
    const test::SouborCaf stary = test::nactiCaf(slozka + QStringLiteral("/system-001.caf"));
    const test::SouborCaf novy = test::nactiCaf(slozka + QStringLiteral("/system-002.caf"));
    ASSERT_GT(novy.sekund(), 1.0);
    const std::vector<float> v = test::prvniKanal(stary);
    const auto ctvrt = static_cast<std::size_t>(stary.frekvence / 4);
    int predPrepnutim = 0;
    bool poPrepnuti = false;
    for (std::size_t od = 0; ctvrt > 0 && od + ctvrt <= v.size(); od += ctvrt) {
        const std::span<const float> okno = std::span(v).subspan(od, ctvrt);
        const bool staryTon = test::amplitudaTonu(okno, tonPocitace, stary.frekvence) > 0.2;
        if (test::amplitudaTonu(okno, tonDruhehoVystupu, stary.frekvence) > 0.045) {
            poPrepnuti = true;
        } else if (!poPrepnuti) {
            predPrepnutim += staryTon ? 1 : 0;
        } else {
            EXPECT_FALSE(staryTon) << "čtvrtsekunda " << od / ctvrt << ": zpět na starém výstupu";
        }
    }
    EXPECT_GT(predPrepnutim, 0);
    EXPECT_GT(
        test::nejsilnejsiCtvrtsekunda(test::prvniKanal(novy), tonDruhehoVystupu, novy.frekvence),
        0.2);
}

INSTANTIATE_TEST_SUITE_P(Servery, NahravacDemonTest, test::obaZvukoveServery(),
                         test::nazevZvukovehoServeru);

}  // namespace
}  // namespace kvelo
