// What capturing costs on a real sound server: the microphone (a null
// input, digital silence, as a quiet room gives) and the computer's sound (a
// tone played into the null output with a 10 ms latency, as a call
// application plays all through a call, recorded from its monitor) through the
// recorder's two capture sides into real segment files, for 60 s on a
// private PulseAudio server and on a private PipeWire server. Reports this
// process's CPU use as a share of one core (the goal: under 1 % on average;
// the benchmark's own readings of the files left out), each track's drift,
// how much faster or slower its recorded length grows than wall time from
// the 10th second on, and the difference of the two (the goal: within 20 ms
// per minute; see OdchylkaStopy.h for how it is read).

#include "SoukromyZvukovyServer.h"
#include "StranyNahravace.h"
#include "core/Hodiny.h"

#include <QProcess>
#include <QTemporaryDir>

#include "BenchmarkyVDocasnemDomove.h"
#include "OdchylkaStopy.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

using kvelo::test::SoukromyZvukovyServer;

constexpr double sekund = 60;

double cpu() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// What the null devices do at first is left out of the drift: the null
// input hands over seconds it had buffered with its first delivery, and the
// null output's monitor delivers its first fragment only when the output
// renders its next block, which it does up to 2 s ahead while nothing asks
// for a short latency.
constexpr double prechod = 10;

void BM_DveStopyZeServeru(benchmark::State& stav, SoukromyZvukovyServer::Druh druh) {
    SoukromyZvukovyServer server(druh);
    if (!server.bezi()) {
        stav.SkipWithError((SoukromyZvukovyServer::nazev(druh) + " se nespustil: " + server.chyba())
                               .toStdString()
                               .c_str());
        return;
    }
    server.pactl({QStringLiteral("set-default-sink"), QStringLiteral("kvelo_nul")});
    server.pactl({QStringLiteral("set-default-source"), QStringLiteral("kvelo_mik")});
    QTemporaryDir slozka;
    // A tone from sox, longer than the recording, played with the short
    // latency of a call application: the output then renders, and its
    // monitor delivers, every few milliseconds.
    QProcess ton;
    ton.setProcessEnvironment(server.prostredi());
    ton.start(QStringLiteral("sh"),
              {QStringLiteral("-c"),
               QStringLiteral("sox -n -r 48000 -c 2 -b 16 -t raw - synth 90 sine 1000 vol 0.5 | "
                              "pacat --playback --raw --format=s16le --rate=48000 --channels=2 "
                              "--latency-msec=10 -d kvelo_nul")});
    ton.waitForStarted();
    const std::shared_ptr<kvelo::ZvukovySystem> zvuk = kvelo::otevriZvukovySystem();
    for (auto _ : stav) {
        kvelo::test::StranyNahravace strany(zvuk);
        const double od = kvelo::Hodiny::monotonni();
        const double cpuOd = cpu();
        const auto mic = strany.stopa(kvelo::Stopa::mic, slozka.path());
        const auto system = strany.stopa(kvelo::Stopa::system, slozka.path());
        strany.naMic([&] {
            strany.mic->zacni(mic);
            strany.mic->spustMikrofon();
        });
        strany.naSystemu([&] {
            strany.system->zacni(system);
            strany.system->spustSystem();
        });
        const QString souborMic = slozka.path() + QStringLiteral("/mic-001.caf");
        const QString souborSystem = slozka.path() + QStringLiteral("/system-001.caf");
        // The lengths are read all through the recording; the drift is taken
        // from the 10th second on.
        kvelo::bench::OdchylkaStopy odchylkaMic;
        kvelo::bench::OdchylkaStopy odchylkaSystem;
        // This thread only reads the files meanwhile: its CPU is not the
        // recorder's.
        const double cteniOd = kvelo::bench::cpuVlakna();
        for (double zed = 0; zed < sekund; zed = kvelo::Hodiny::monotonni() - od) {
            std::this_thread::sleep_for(kvelo::bench::pauzaPredCtenim());
            const double t = kvelo::Hodiny::monotonni() - od;
            odchylkaMic.pridej(t, kvelo::bench::sekundZvuku(souborMic));
            odchylkaSystem.pridej(t, kvelo::bench::sekundZvuku(souborSystem));
        }
        const double zed = kvelo::Hodiny::monotonni() - od;
        const double cpuZa = cpu() - cpuOd - (kvelo::bench::cpuVlakna() - cteniOd);
        strany.naMic([&] { strany.mic->ukonci(); });
        strany.naSystemu([&] { strany.system->ukonci(); });
        const double micMs = odchylkaMic.msZaMinutu(prechod, sekund).value_or(NAN);
        const double systemMs = odchylkaSystem.msZaMinutu(prechod, sekund).value_or(NAN);
        stav.counters["cpu_procent_jadra"] = 100 * cpuZa / zed;
        stav.counters["cil_cpu_procent_jadra"] = 1.0;
        stav.counters["mic_odchylka_ms_za_min"] = micMs;
        stav.counters["system_odchylka_ms_za_min"] = systemMs;
        stav.counters["rozdil_stop_ms_za_min"] = micMs - systemMs;
    }
    ton.kill();
    ton.waitForFinished();
}
BENCHMARK_CAPTURE(BM_DveStopyZeServeru, pulseaudio, SoukromyZvukovyServer::Druh::pulseaudio)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_DveStopyZeServeru, pipewire, SoukromyZvukovyServer::Druh::pipewire)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return kvelo::bench::spustVDocasnemDomove(argc, argv);
}
