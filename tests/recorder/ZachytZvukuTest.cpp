#include "recorder/NahravacCA.h"

#include "core/Hodiny.h"
#include "platform/zvuk/ZvukoveOvladani.h"

#include "SoukromyZvukovyServer.h"
#include "StranyNahravace.h"
#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"
#include "Zvuk.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <numbers>
#include <thread>
#include <utility>
#include <vector>

namespace kvelo {
namespace {

using test::SoukromyZvukovyServer;

constexpr std::int64_t hlavickaCaf = 68;

// Raw 16-bit mono samples of a sine at 48 kHz, for pacat.
QString ton(const QString& slozka, double frekvence, double sekund) {
    const QString cesta =
        slozka + QStringLiteral("/ton-") + QString::number(frekvence) + QStringLiteral(".raw");
    const auto snimku = static_cast<int>(48000 * sekund);
    std::vector<std::int16_t> vzorky(static_cast<std::size_t>(snimku));
    for (int i = 0; i < snimku; ++i) {
        vzorky[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
            std::lround(16000 * std::sin(2 * std::numbers::pi * frekvence * i / 48000)));
    }
    test::zapisSoubor(cesta, QByteArray(reinterpret_cast<const char*>(vzorky.data()),
                                        static_cast<qsizetype>(vzorky.size() * sizeof(vzorky[0]))));
    return cesta;
}

// The first channel of a segment file and its rate.
struct Stopa1 {
    double frekvence = 0;
    std::vector<float> vzorky;
};

Stopa1 nactiCaf(const QString& cesta) {
    const test::SouborCaf caf = test::nactiCaf(cesta);
    return {caf.frekvence, test::prvniKanal(caf)};
}

// The amplitude of one frequency in the last second of the samples.
double amplituda(const Stopa1& s, double frekvence) {
    const auto n = static_cast<std::size_t>(std::min<double>(s.frekvence, s.vzorky.size()));
    return test::amplitudaTonu(std::span(s.vzorky).last(n), frekvence, s.frekvence);
}

// Waits (for the server, not for a rule of time) until the condition holds,
// at most 15 s.
template <typename F>
bool az(F podminka) {
    for (int i = 0; i < 600; ++i) {
        if (podminka()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return podminka();
}

std::optional<ZvukovyPristroj> podleUid(ZvukovySystem& zvuk, const QString& uid) {
    for (const ZvukovyPristroj& p : zvuk.pristroje().value_or(std::vector<ZvukovyPristroj>{})) {
        if (p.uid == uid) {
            return p;
        }
    }
    return std::nullopt;
}

class ZachytZvuku : public ::testing::TestWithParam<SoukromyZvukovyServer::Druh> {
protected:
    void SetUp() override {
        server = std::make_unique<SoukromyZvukovyServer>(GetParam());
        KVELO_VYZADUJ_SERVER(*server);
        zvuk = otevriZvukovySystem();
    }

    // Plays to `cil`, or with an empty one to the default output, following
    // it as a call application does.
    QProcess* prehraj(const QString& cil, const QString& soubor) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(server->prostredi());
        QStringList argumenty{QStringLiteral("--playback"), QStringLiteral("--raw"),
                              QStringLiteral("--format=s16le"), QStringLiteral("--rate=48000"),
                              QStringLiteral("--channels=1")};
        if (!cil.isEmpty()) {
            argumenty << QStringLiteral("-d") << cil;
        }
        p->start(QStringLiteral("pacat"), argumenty << soubor);
        EXPECT_TRUE(p->waitForStarted());
        prehravace.push_back(std::move(p));
        return prehravace.back().get();
    }

    // Plays to the null output, in its own format, with a call
    // application's short latency until the test ends.
    void hrajJakoHovor() {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(server->prostredi());
        p->start(QStringLiteral("pacat"),
                 {QStringLiteral("--playback"), QStringLiteral("--raw"),
                  QStringLiteral("--format=s16le"), QStringLiteral("--rate=48000"),
                  QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=10"),
                  QStringLiteral("-d"), QStringLiteral("kvelo_nul"), QStringLiteral("/dev/zero")});
        EXPECT_TRUE(p->waitForStarted());
        prehravace.push_back(std::move(p));
    }

    // The null output's monitor in deliveries of 100 ms.
    struct Monitor {
        PozadavekZaznamu pozadavek;
        double frekvence = 0;
    };
    std::optional<Monitor> monitorNuloveho() {
        const std::optional<ZvukovyPristroj> vystup = podleUid(*zvuk, QStringLiteral("kvelo_nul"));
        if (!vystup) {
            return std::nullopt;
        }
        Monitor m;
        m.pozadavek.zarizeni = vystup->id;
        m.pozadavek.monitor = true;
        m.pozadavek.snimkuNaDodavku = std::llround(vystup->frekvence / 10);
        m.frekvence = vystup->frekvence;
        return m;
    }

    // The recording streams on the server, as pactl describes them.
    QByteArray nahravaniServeru() {
        QProcess pactl;
        pactl.setProcessEnvironment(server->prostredi());
        pactl.start(QStringLiteral("pactl"),
                    {QStringLiteral("list"), QStringLiteral("source-outputs")});
        EXPECT_TRUE(pactl.waitForFinished());
        return pactl.readAllStandardOutput();
    }

    void TearDown() override {
        for (auto& p : prehravace) {
            p->kill();
            p->waitForFinished();
        }
    }

    std::unique_ptr<SoukromyZvukovyServer> server;
    std::shared_ptr<ZvukovySystem> zvuk;
    std::vector<std::unique_ptr<QProcess>> prehravace;
};

// The devices as the recorder sees them: outputs and inputs with their
// names, no monitors, null devices as ordinary virtual ones; the default
// input never falls back to a monitor; changes arrive as events.
TEST_P(ZachytZvuku, ZarizeniVychoziAZmeny) {
    ASSERT_TRUE(server->pactl({QStringLiteral("set-default-sink"), QStringLiteral("kvelo_nul")}));
    ASSERT_TRUE(server->pactl({QStringLiteral("set-default-source"), QStringLiteral("kvelo_mik")}));
    const std::optional<std::vector<ZvukovyPristroj>> vse = zvuk->pristroje();
    ASSERT_TRUE(vse);
    for (const ZvukovyPristroj& p : *vse) {
        EXPECT_FALSE(p.uid.endsWith(QLatin1String(".monitor"))) << p.uid.toStdString();
    }
    const std::optional<ZvukovyPristroj> nul = podleUid(*zvuk, QStringLiteral("kvelo_nul"));
    const std::optional<ZvukovyPristroj> mik = podleUid(*zvuk, QStringLiteral("kvelo_mik"));
    ASSERT_TRUE(nul && mik);
    EXPECT_TRUE(nul->vystup);
    EXPECT_EQ(nul->prenos, PrenosZvuku::virtualni);
    EXPECT_GT(nul->frekvence, 0);
    EXPECT_FALSE(nul->nazev.isEmpty());
    EXPECT_EQ(NahravacCA::vychoziVystup(*zvuk), nul->id);
    EXPECT_EQ(NahravacCA::uid(*zvuk, nul->id), QStringLiteral("kvelo_nul"));
    EXPECT_TRUE(NahravacCA::zije(*zvuk, nul->id));
    EXPECT_EQ(NahravacCA::formatVstupu(*zvuk, nul->id), std::nullopt);

    std::mutex zamek;
    std::condition_variable podminka;
    std::vector<ZmenaZvuku> zmeny;
    std::unique_ptr<OdberZvuku> odber = zvuk->sleduj([&](const ZmenaZvuku& z) {
        const std::lock_guard l(zamek);
        zmeny.push_back(z);
        podminka.notify_all();
    });
    ASSERT_TRUE(odber);
    const auto prislo = [&](ZmenaZvuku::Druh druh, quint32 id) {
        std::unique_lock l(zamek);
        return podminka.wait_for(l, std::chrono::seconds(15), [&] {
            return std::any_of(zmeny.begin(), zmeny.end(), [&](const ZmenaZvuku& z) {
                return z.druh == druh && (id == 0 || z.id == id);
            });
        });
    };

    // With no microphone the server falls back to a monitor: no input.
    EXPECT_EQ(NahravacCA::vychoziVstup(*zvuk), mik->id);
    ASSERT_TRUE(
        server->pactl({QStringLiteral("set-default-source"), QStringLiteral("kvelo_nul.monitor")}));
    EXPECT_TRUE(prislo(ZmenaZvuku::Druh::vychozi, 0));
    EXPECT_EQ(NahravacCA::vychoziVstup(*zvuk), std::nullopt);

    ASSERT_TRUE(server->pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                               QStringLiteral("sink_name=kvelo_druhy")}));
    ASSERT_TRUE(az([&] { return podleUid(*zvuk, QStringLiteral("kvelo_druhy")).has_value(); }));
    const quint32 druhy = podleUid(*zvuk, QStringLiteral("kvelo_druhy"))->id;
    EXPECT_TRUE(prislo(ZmenaZvuku::Druh::pridano, druhy));
    odber.reset();
}

// A few seconds recorded from the private server: the tone played into the
// output is on the computer-sound track, the tone spoken into the
// microphone on the microphone track, each without the other.
TEST_P(ZachytZvuku, NahravkaMaSpravnySignalNaSpravneStope) {
    // A microphone that can be fed: a null output whose monitor is remapped
    // into an input.
    ASSERT_TRUE(server->pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                               QStringLiteral("sink_name=kvelo_hlas")}));
    ASSERT_TRUE(server->pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                               QStringLiteral("master=kvelo_hlas.monitor"),
                               QStringLiteral("source_name=kvelo_hlas_mik")}));
    ASSERT_TRUE(server->pactl({QStringLiteral("set-default-sink"), QStringLiteral("kvelo_nul")}));
    ASSERT_TRUE(
        server->pactl({QStringLiteral("set-default-source"), QStringLiteral("kvelo_hlas_mik")}));
    ASSERT_TRUE(az([&] {
        const auto mik = podleUid(*zvuk, QStringLiteral("kvelo_hlas_mik"));
        return mik && NahravacCA::vychoziVstup(*zvuk) == mik->id;
    }));

    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("zachyt"));
    prehraj(QStringLiteral("kvelo_nul"), ton(slozka, 1000, 20));
    prehraj(QStringLiteral("kvelo_hlas"), ton(slozka, 440, 20));

    {
        test::StranyNahravace strany(zvuk);
        const auto stopaMic = strany.stopa(Stopa::mic, slozka);
        const auto stopaSystem = strany.stopa(Stopa::system, slozka);
        strany.naMic([&] {
            strany.mic->zacni(stopaMic);
            strany.mic->spustMikrofon();
        });
        strany.naSystemu([&] {
            strany.system->zacni(stopaSystem);
            strany.system->spustSystem();
        });
        ASSERT_EQ(strany.hlaseni(), QStringList());
        strany.naMic([&] { ASSERT_EQ(strany.mic->micZdroje.size(), 1U); });
        strany.naSystemu([&] { ASSERT_EQ(strany.system->systemZdroje.size(), 1U); });

        // About three seconds of both tracks.
        const auto delka = [&](const QString& nazev) {
            return QFileInfo(slozka + QLatin1Char('/') + nazev).size();
        };
        EXPECT_TRUE(az([&] {
            return delka(QStringLiteral("mic-001.caf")) > hlavickaCaf + 3 * 48000 * 2 &&
                   delka(QStringLiteral("system-001.caf")) > hlavickaCaf + 3 * 48000 * 2 * 2;
        }));
        EXPECT_EQ(nahravaniServeru().count("Kvelo – "), 2);
        strany.naMic([&] { strany.mic->ukonci(); });
        strany.naSystemu([&] { strany.system->ukonci(); });
    }

    // Stopped means gone from the server too: no stream of ours is left.
    EXPECT_FALSE(nahravaniServeru().contains("Kvelo"));

    const Stopa1 mic = nactiCaf(slozka + QStringLiteral("/mic-001.caf"));
    const Stopa1 system = nactiCaf(slozka + QStringLiteral("/system-001.caf"));
    ASSERT_GT(mic.vzorky.size(), 48000U);
    ASSERT_GT(system.vzorky.size(), 48000U);
    // The tones were written at about half of full scale.
    EXPECT_GT(amplituda(mic, 440), 0.3);
    EXPECT_LT(amplituda(mic, 1000), 0.01);
    EXPECT_GT(amplituda(system, 1000), 0.3);
    EXPECT_LT(amplituda(system, 440), 0.01);
}

// A microphone that goes away while recording: its stream ends with it
// rather than moving elsewhere, and the microphone side plans a restart at
// once.
TEST_P(ZachytZvuku, ZmizelyMikrofonPlanujeRestart) {
    ASSERT_TRUE(server->pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                               QStringLiteral("sink_name=kvelo_usb")}));
    QProcess nacti;
    nacti.setProcessEnvironment(server->prostredi());
    nacti.start(
        QStringLiteral("pactl"),
        {QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
         QStringLiteral("master=kvelo_usb.monitor"), QStringLiteral("source_name=kvelo_usb_mik")});
    ASSERT_TRUE(nacti.waitForFinished());
    const QString modul = QString::fromUtf8(nacti.readAllStandardOutput()).trimmed();
    ASSERT_FALSE(modul.isEmpty());
    ASSERT_TRUE(az([&] { return podleUid(*zvuk, QStringLiteral("kvelo_usb_mik")).has_value(); }));
    const ZvukovyPristroj usb = *podleUid(*zvuk, QStringLiteral("kvelo_usb_mik"));

    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("zmizel"));
    test::StranyNahravace strany(zvuk);
    const auto stopa = strany.stopa(Stopa::mic, slozka);
    strany.naMic([&] {
        strany.mic->zacni(stopa);
        strany.mic->micZdroje.push_back(strany.mic->zalozMicIOProc(usb.id, stopa));
    });
    ASSERT_TRUE(server->pactl({QStringLiteral("unload-module"), modul}));
    const test::StranyNahravace::Restart ocekavany{QStringLiteral("vstupní zařízení zmizelo"), 0,
                                                   true};
    EXPECT_TRUE(az([&] {
        strany.dobehni();
        const auto r = strany.restartyMic();
        return std::find(r.begin(), r.end(), ocekavany) != r.end();
    }));
    EXPECT_TRUE(az([&] {
        bool bezi = true;
        strany.naMic([&] { bezi = strany.mic->micZdroje.back()->ioProc->bezi(); });
        return !bezi;
    }));
}

// The stream that follows the default input (the engine's) stops counting
// as running, and delivers nothing, once the server has moved it to a
// monitor. PipeWire's PulseAudio server does not always tell a client that
// its stream moved (seen both for the move to the monitor and back), so the
// rule is checked where the move is always reported; on PipeWire the
// watchdog's restart of a microphone without data covers it.
TEST_P(ZachytZvuku, ProudVychozihoVstupuNaMonitoruStoji) {
    if (GetParam() == SoukromyZvukovyServer::Druh::pipewire) {
        GTEST_SKIP() << "PipeWire neohlašuje přesun proudu spolehlivě; pravidlo ověřuje "
                        "varianta PulseAudio";
    }
    ASSERT_TRUE(server->pactl({QStringLiteral("set-default-source"), QStringLiteral("kvelo_mik")}));
    ASSERT_TRUE(az([&] { return NahravacCA::vychoziVstup(*zvuk).has_value(); }));
    std::atomic<int> dodavek = 0;
    PozadavekZaznamu pozadavek;
    StartZaznamu start = zvuk->zaznamenej(pozadavek, [&](const DataZaznamu&) { ++dodavek; });
    ASSERT_TRUE(start.zaznam) << start.stav;
    EXPECT_TRUE(az([&] { return dodavek > 0; }));
    const QString cislo = QString::number(start.zaznam->cislo());
    ASSERT_TRUE(server->pactl(
        {QStringLiteral("move-source-output"), cislo, QStringLiteral("kvelo_nul.monitor")}));
    EXPECT_TRUE(az([&] { return !start.zaznam->bezi(); }));
    const int predtim = dodavek;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(dodavek, predtim);
}

// A stream that follows the default input is closed just after the server
// moved it to a new default, before this program has read the notice of the
// move: the library still delivers that notice to the closed stream (it
// keeps it until the server confirms the end), which must not reach the
// recording object that is gone. Here the close runs on the loop's thread,
// in a subscription's callback, which keeps the notice unread meanwhile; at
// a switch of headsets a busy machine does the same by chance. PipeWire's
// server does not always tell a client that its stream moved.
TEST_P(ZachytZvuku, ProudZavrenyPredZpravouOPresunuNepada) {
    if (GetParam() == SoukromyZvukovyServer::Druh::pipewire) {
        GTEST_SKIP() << "PipeWire neohlašuje přesun proudu spolehlivě; pravidlo ověřuje "
                        "varianta PulseAudio";
    }
    ASSERT_TRUE(server->pridejMikrofon(QStringLiteral("kvelo_hlas"),
                                       QStringLiteral("kvelo_mikrofon")));
    ASSERT_TRUE(server->pactl({QStringLiteral("set-default-source"), QStringLiteral("kvelo_mik")}));
    ASSERT_TRUE(az([&] {
        const auto uid = NahravacCA::vychoziVstup(*zvuk)
                             ? NahravacCA::uid(*zvuk, *NahravacCA::vychoziVstup(*zvuk))
                             : std::nullopt;
        return uid == QStringLiteral("kvelo_mik");
    }));
    std::atomic<int> dodavek = 0;
    StartZaznamu start =
        zvuk->zaznamenej(PozadavekZaznamu{}, [&](const DataZaznamu&) { ++dodavek; });
    ASSERT_TRUE(start.zaznam) << start.stav;
    ASSERT_TRUE(az([&] { return dodavek > 0; }));

    std::mutex zamek;
    std::unique_ptr<ZaznamZvuku> zaznam = std::move(start.zaznam);
    std::atomic<bool> zavreno = false;
    std::atomic<bool> presunuto = false;
    const std::unique_ptr<OdberZvuku> odber = zvuk->sleduj([&](const ZmenaZvuku&) {
        const std::lock_guard z(zamek);
        if (!zaznam) {
            return;
        }
        // The server moves the stream and sends its notice before it
        // answers the new default.
        presunuto = ZvukoveOvladani::nastavVychozi(QStringLiteral("kvelo_mikrofon"), false);
        zaznam.reset();
        zavreno = true;
    });
    ASSERT_TRUE(odber);
    // Any change of a device calls the subscription.
    ASSERT_TRUE(server->pactl(
        {QStringLiteral("set-source-volume"), QStringLiteral("kvelo_mik"), QStringLiteral("50%")}));
    ASSERT_TRUE(az([&] { return zavreno.load(); }));
    EXPECT_TRUE(presunuto);
    // The server confirms the end and the loop has read everything before
    // it; the program still runs.
    EXPECT_TRUE(az([&] { return zvuk->pristroje().has_value(); }));
}

// The default output's monitor, asked for as such, follows the default
// output: the server moves a call application's stream to a new default
// output at once, and the stream must hear it there from the move on, not
// the old output's silence until the recorder builds its next source.
TEST_P(ZachytZvuku, MonitorVychozihoVystupuJdeSVychozimVystupem) {
    ASSERT_TRUE(server->pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                               QStringLiteral("sink_name=kvelo_druhy")}));
    ASSERT_TRUE(server->pactl({QStringLiteral("set-default-sink"), QStringLiteral("kvelo_nul")}));
    const auto vychozi = [&](const QString& uid) {
        return az([&] {
            const auto p = podleUid(*zvuk, uid);
            return p && NahravacCA::vychoziVystup(*zvuk) == p->id;
        });
    };
    ASSERT_TRUE(vychozi(QStringLiteral("kvelo_nul")));
    const quint32 nul = podleUid(*zvuk, QStringLiteral("kvelo_nul"))->id;
    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("sleduje"));
    prehraj(QString(), ton(slozka, 1000, 30));

    std::mutex zamek;
    Stopa1 slyseno;
    PozadavekZaznamu pozadavek;
    pozadavek.monitor = true;
    pozadavek.snimkuNaDodavku = 4800;
    StartZaznamu start = zvuk->zaznamenej(pozadavek, [&](const DataZaznamu& d) {
        const std::lock_guard z(zamek);
        for (std::int64_t i = 0; i < d.snimku; ++i) {
            slyseno.vzorky.push_back(d.vzorky[i * d.kanaly]);
        }
    });
    ASSERT_TRUE(start.zaznam) << start.stav;
    EXPECT_EQ(start.zaznam->zarizeni(), nul);
    slyseno.frekvence = start.zaznam->frekvence();
    const auto sekund = [&] {
        const std::lock_guard z(zamek);
        return static_cast<double>(slyseno.vzorky.size()) / slyseno.frekvence;
    };
    ASSERT_TRUE(az([&] { return sekund() > 1.5; }));
    {
        const std::lock_guard z(zamek);
        ASSERT_GT(amplituda(slyseno, 1000), 0.3);
        slyseno.vzorky.clear();
    }

    ASSERT_TRUE(server->pactl({QStringLiteral("set-default-sink"), QStringLiteral("kvelo_druhy")}));
    ASSERT_TRUE(vychozi(QStringLiteral("kvelo_druhy")));
    ASSERT_TRUE(az([&] { return sekund() > 2; }));
    EXPECT_TRUE(start.zaznam->bezi());
    const std::lock_guard z(zamek);
    EXPECT_GT(amplituda(slyseno, 1000), 0.3);
    // A sine crosses zero in single samples; a run of zeros is silence that
    // stands for what the new output played before the stream got there.
    // The server moves the stream within a few tens of milliseconds on a
    // quiet machine and later on a busy one; what must never happen is a
    // stream closed and opened again, which loses a good part of a second.
    std::size_t nejdelsi = 0;
    std::size_t beh = 0;
    for (float v : slyseno.vzorky) {
        beh = v == 0.0F ? beh + 1 : 0;
        nejdelsi = std::max(nejdelsi, beh);
    }
    EXPECT_LT(static_cast<double>(nejdelsi) / slyseno.frekvence * 1000, 400.0);
}

// While a program plays with a short latency (a call application does, all
// through a call) the server hands over what the output renders, 10–25 ms
// at a time; the recorder still gets deliveries of at least the 100 ms it
// asks for (PipeWire's are half as long again), in order and each dated
// where the previous one ends.
TEST_P(ZachytZvuku, MonitorDodavaPoStoMilisekundach) {
    hrajJakoHovor();
    const std::optional<Monitor> monitor = monitorNuloveho();
    ASSERT_TRUE(monitor);
    struct Dodavka {
        std::int64_t snimku;
        std::uint64_t host;
        std::uint64_t prislo;
    };
    std::mutex zamek;
    std::vector<Dodavka> dodavky;
    StartZaznamu start = zvuk->zaznamenej(monitor->pozadavek, [&](const DataZaznamu& d) {
        const auto prislo = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
        const std::lock_guard z(zamek);
        dodavky.push_back({d.snimku, d.hostTime.value_or(0), static_cast<std::uint64_t>(prislo)});
    });
    ASSERT_TRUE(start.zaznam) << start.stav;
    // The stream may run at another rate than the output it records.
    const double frekvence = start.zaznam->frekvence();
    ASSERT_TRUE(az([&] {
        const std::lock_guard z(zamek);
        return dodavky.size() >= 21;
    }));
    start.zaznam.reset();
    // The first delivery may be whatever the stream held at its start; a
    // re-sync on the server's timing may end one early now and then.
    std::int64_t snimku = 0;
    for (std::size_t i = 1; i + 1 < dodavky.size(); ++i) {
        snimku += dodavky[i].snimku;
    }
    const auto pocet = static_cast<double>(dodavky.size() - 2);
    EXPECT_GE(static_cast<double>(snimku) / pocet, 0.9 * monitor->pozadavek.snimkuNaDodavku);
    // A busy machine delays deliveries by any amount, and the dating may
    // then move the whole timeline earlier once a delivery comes sooner; what
    // holds under any load is that a delivery's frames were captured before
    // it arrived, and that a stamp never lies further from the previous one
    // than the frames between them. A recorder that dated deliveries by
    // their arrival breaks the second at the first late one; one that
    // counted frames twice breaks it at every step.
    const auto ms = [](double ns) { return ns / 1e6; };
    for (std::size_t i = 0; i < dodavky.size(); ++i) {
        const double trvaniMs = static_cast<double>(dodavky[i].snimku) / frekvence * 1000;
        SCOPED_TRACE(i);
        EXPECT_LE(ms(static_cast<double>(dodavky[i].host) - static_cast<double>(dodavky[i].prislo)) +
                      trvaniMs,
                  1.0);
        if (i + 1 < dodavky.size()) {
            const double krokMs =
                ms(static_cast<double>(dodavky[i + 1].host) - static_cast<double>(dodavky[i].host));
            EXPECT_LE(krokMs, trvaniMs + 1.0);
        }
    }
}

// A stream that is closed hands over everything captured up to the close:
// what it gathered towards its next delivery and what the server sent that
// the loop has not read yet. A player with a call application's short
// latency makes the monitor hand over a fragment every few milliseconds,
// and a second stream of the same monitor, as the other track, makes the
// loop read them in batches. Each close is measured: the end of the last
// delivery against the moment of the close.
TEST_P(ZachytZvuku, ZavrenyProudOdevzdaVseAzKeKonci) {
    if (GetParam() == SoukromyZvukovyServer::Druh::pipewire) {
        GTEST_SKIP() << "PipeWire drží fragment proudu na serveru, dokud není plný";
    }
    hrajJakoHovor();
    const std::optional<Monitor> monitor = monitorNuloveho();
    ASSERT_TRUE(monitor);
    const PozadavekZaznamu& pozadavek = monitor->pozadavek;
    std::atomic<std::int64_t> svedek = 0;
    StartZaznamu druhy =
        zvuk->zaznamenej(pozadavek, [&](const DataZaznamu& d) { svedek += d.snimku; });
    ASSERT_TRUE(druhy.zaznam) << druhy.stav;

    const double frekvence = monitor->frekvence;
    for (int pokus = 0; pokus < 8; ++pokus) {
        std::mutex zamek;
        std::int64_t konecNs = 0;
        std::int64_t snimku = 0;
        StartZaznamu zaznam = zvuk->zaznamenej(pozadavek, [&](const DataZaznamu& d) {
            const std::lock_guard z(zamek);
            snimku += d.snimku;
            if (d.hostTime) {
                konecNs = static_cast<std::int64_t>(*d.hostTime) +
                          std::llround(static_cast<double>(d.snimku) * 1e9 / frekvence);
            }
        });
        ASSERT_TRUE(zaznam.zaznam) << zaznam.stav;
        ASSERT_TRUE(az([&] {
            const std::lock_guard z(zamek);
            return snimku >= std::llround(frekvence / 2);
        }));
        const std::int64_t zavreno = Hodiny::monotonniNs();
        zaznam.zaznam.reset();
        // Only what the output rendered in the last moment before the close
        // may be missing: a fragment of a few milliseconds. Without the
        // unread ones up to 25 ms went, and a delivery's worth without what
        // was gathered.
        const std::lock_guard z(zamek);
        EXPECT_LT(static_cast<double>(zavreno - konecNs) / 1e6, 10.0) << "pokus " << pokus;
    }
    EXPECT_GT(svedek, 0);
}

// A stream whose device stops delivering (here an output suspended while a
// program plays to it) hands over what it gathered towards its next
// delivery once a delivery's length has passed without a fragment, without
// waiting for the stream to close: at a handover the track waits for
// exactly those frames.
TEST_P(ZachytZvuku, UtichlyProudOdevzdaRozpracovanouDodavku) {
    if (GetParam() == SoukromyZvukovyServer::Druh::pipewire) {
        GTEST_SKIP() << "PipeWire nepozastaví výstup, do kterého se hraje";
    }
    hrajJakoHovor();
    const std::optional<Monitor> monitor = monitorNuloveho();
    ASSERT_TRUE(monitor);
    std::mutex zamek;
    std::int64_t snimku = 0;
    int dodavek = 0;
    StartZaznamu start = zvuk->zaznamenej(monitor->pozadavek, [&](const DataZaznamu& d) {
        const std::lock_guard z(zamek);
        snimku += d.snimku;
        ++dodavek;
    });
    ASSERT_TRUE(start.zaznam) << start.stav;
    const auto stav = [&] {
        const std::lock_guard z(zamek);
        return std::pair(dodavek, snimku);
    };
    ASSERT_TRUE(az([&] { return stav().first >= 5; }));
    ASSERT_TRUE(server->pactl(
        {QStringLiteral("suspend-sink"), QStringLiteral("kvelo_nul"), QStringLiteral("1")}));
    // The fragments stop; once half a second has passed without a delivery,
    // the rest has been handed over.
    std::pair<int, std::int64_t> predtim = stav();
    bool utichlo = false;
    for (int i = 0; i < 20 && !utichlo; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const std::pair<int, std::int64_t> ted = stav();
        utichlo = ted == predtim;
        predtim = ted;
    }
    ASSERT_TRUE(utichlo) << "výstup dodává i pozastavený";
    start.zaznam.reset();
    EXPECT_EQ(stav().second, predtim.second) << "zbytek dodávky čekal až na zavření proudu";
}

// Qt's media player ends its connection to the server from its exit
// handlers without the lock of the threaded loop that serves it, while the
// loop's thread still runs; it calls the client library through the sound
// layer's functions. The disconnection must wait until the loop lets its
// lock go, not free the connection's events while the loop works on them.
TEST_P(ZachytZvuku, KontextUkoncenyBezZamkuSmyckyPockaNaSmycku) {
    pa_threaded_mainloop* smycka = pa_threaded_mainloop_new();
    ASSERT_NE(smycka, nullptr);
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(smycka);
    pa_threaded_mainloop_lock(smycka);
    pa_context* kontext = pa_context_new(api, "Kvelo test");
    ASSERT_NE(kontext, nullptr);
    ASSERT_GE(pa_context_connect(kontext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr), 0);
    pa_threaded_mainloop_unlock(smycka);
    ASSERT_EQ(pa_threaded_mainloop_start(smycka), 0);
    EXPECT_TRUE(az([&] {
        pa_threaded_mainloop_lock(smycka);
        const bool pripojeno = pa_context_get_state(kontext) == PA_CONTEXT_READY;
        pa_threaded_mainloop_unlock(smycka);
        return pripojeno;
    }));

    // A callback on the loop's thread (which holds the lock meanwhile)
    // works for a while.
    std::atomic<bool> vSmycce = false;
    std::atomic<bool> skoncila = false;
    pa_threaded_mainloop_lock(smycka);
    timeval hned{};
    pa_gettimeofday(&hned);
    struct Prace {
        std::atomic<bool>* vSmycce;
        std::atomic<bool>* skoncila;
    } prace{&vSmycce, &skoncila};
    pa_time_event* udalost = api->time_new(
        api, &hned,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* data) {
            auto* p = static_cast<Prace*>(data);
            *p->vSmycce = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            *p->skoncila = true;
        },
        &prace);
    pa_threaded_mainloop_unlock(smycka);
    ASSERT_TRUE(az([&] { return vSmycce.load(); }));

    pa_context_disconnect(kontext);
    EXPECT_TRUE(skoncila);
    pa_context_unref(kontext);
    pa_threaded_mainloop_lock(smycka);
    api->time_free(udalost);
    pa_threaded_mainloop_unlock(smycka);
    pa_threaded_mainloop_stop(smycka);
    pa_threaded_mainloop_free(smycka);
}

INSTANTIATE_TEST_SUITE_P(Servery, ZachytZvuku, test::obaZvukoveServery(),
                         test::nazevZvukovehoServeru);

}  // namespace
}  // namespace kvelo
