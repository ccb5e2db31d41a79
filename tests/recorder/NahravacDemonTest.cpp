// The recorder against a real sound server started for the test (PulseAudio,
// then PipeWire through its PulseAudio server): a tone played into a sink
// that feeds a virtual microphone, another tone played to the default
// output, and what lands in the segment files measured.

#include "recorder/Nahravac.h"

#include "SoukromyZvukovyServer.h"
#include "TestovaciDomov.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>

namespace kvelo {
namespace {

using test::SoukromyZvukovyServer;

constexpr double tonMikrofonu = 440;
constexpr double tonPocitace = 1000;
constexpr int frekvence = 48000;

// The samples of a segment file, mixed to mono at 48 kHz (ffmpeg).
std::vector<float> vzorky(const QString& soubor) {
    QProcess p;
    p.start(QStringLiteral("ffmpeg"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), soubor,
             QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-ar"),
             QString::number(frekvence), QStringLiteral("-f"), QStringLiteral("f32le"),
             QStringLiteral("-")});
    p.waitForFinished(30000);
    const QByteArray data = p.readAllStandardOutput();
    std::vector<float> v(static_cast<std::size_t>(data.size()) / sizeof(float));
    std::memcpy(v.data(), data.constData(), v.size() * sizeof(float));
    return v;
}

// The power of one frequency (Goertzel), normalised by the length.
double sila(const std::vector<float>& v, double hz) {
    const double w = 2 * std::numbers::pi * hz / frekvence;
    const double k = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (float x : v) {
        const double s0 = x + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double p = s1 * s1 + s2 * s2 - k * s1 * s2;
    return v.empty() ? 0 : p / (static_cast<double>(v.size()) * static_cast<double>(v.size()));
}

class NahravacDemonTest : public ::testing::TestWithParam<SoukromyZvukovyServer::Druh> {
protected:
    void SetUp() override {
        server = std::make_unique<SoukromyZvukovyServer>(GetParam());
        if (!server->bezi()) {
            GTEST_SKIP() << "soukromý zvukový server se nespustil: "
                         << server->chyba().toStdString();
        }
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
        const auto v = vzorky(slozka + QLatin1Char('/') + QString::fromUtf8(s.soubor));
        const double delka = static_cast<double>(v.size()) / frekvence;
        // Most of the 5 s: a server may take most of a second to deliver
        // the first buffers, which the segment's offset then accounts for.
        EXPECT_GT(delka, 3.0);
        EXPECT_LT(delka, 5.5);
        // A 0.3 sine gives a Goertzel power of 0.3² / 4; the other tone
        // must be absent.
        EXPECT_GT(sila(v, s.ma), 0.01);
        EXPECT_LT(sila(v, s.nema), 0.0005);
    }
}

TEST_P(NahravacDemonTest, ANewDefaultOutputHandsTheComputerSoundOver) {
    hraj(QStringLiteral("kvelo_hlas"), tonMikrofonu);
    hraj(QStringLiteral("kvelo_nul"), tonPocitace);
    hraj(QStringLiteral("kvelo_druhy"), tonPocitace);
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
    const auto v = vzorky(slozka + QStringLiteral("/system-002.caf"));
    ASSERT_GT(static_cast<double>(v.size()) / frekvence, 1.0);
    // A loaded server may start the new output's monitor with silence: the
    // tone must be there by the end.
    const std::vector<float> konec(v.end() - frekvence / 2, v.end());
    EXPECT_GT(sila(konec, tonPocitace), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Servery, NahravacDemonTest, test::obaZvukoveServery(),
                         test::nazevZvukovehoServeru);

}  // namespace
}  // namespace kvelo
