// What capturing costs on a real sound server: the microphone (a null
// input, digital silence, as a quiet room gives) and the computer's sound (a
// tone played into the null output, recorded from its monitor) through the
// recorder's two capture sides into real segment files, for 60 s on a
// private PulseAudio server. Reports this process's CPU use as a share of
// one core (the goal: under 1 % on average), how far each track's growth
// lies from the wall time it covered and how far the two tracks lie from
// each other (the goal: within 20 ms per minute).

#include "SoukromyZvukovyServer.h"
#include "StranyNahravace.h"
#include "Zvuk.h"
#include "core/Hodiny.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchmarkyVDocasnemDomove.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <bit>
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

// Seconds of audio in a segment file.
double delka(const QString& soubor) {
    return kvelo::test::nactiCaf(soubor).sekund();
}

void BM_DveStopyZeServeru(benchmark::State& stav) {
    SoukromyZvukovyServer server(SoukromyZvukovyServer::Druh::pulseaudio);
    if (!server.bezi()) {
        stav.SkipWithError(("PulseAudio se nespustil: " + server.chyba()).toStdString().c_str());
        return;
    }
    server.pactl({QStringLiteral("set-default-sink"), QStringLiteral("kvelo_nul")});
    server.pactl({QStringLiteral("set-default-source"), QStringLiteral("kvelo_mik")});
    QTemporaryDir slozka;
    // A tone from sox, longer than the recording.
    QProcess ton;
    ton.setProcessEnvironment(server.prostredi());
    ton.start(QStringLiteral("sh"),
              {QStringLiteral("-c"),
               QStringLiteral("sox -n -r 48000 -c 2 -b 16 -t raw - synth 90 sine 1000 vol 0.5 | "
                              "pacat --playback --raw --format=s16le --rate=48000 --channels=2 "
                              "-d kvelo_nul")});
    ton.waitForStarted();
    const std::shared_ptr<kvelo::ZvukovySystem> zvuk = kvelo::otevriZvukovySystem();
    for (auto _ : stav) {
        kvelo::test::StranyNahravace strany(zvuk);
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
        // The first delivery of a stream may bring what the server had
        // buffered before (a null input hands over seconds at once), so the
        // lengths are compared over a span that starts once both run.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const double od = kvelo::Hodiny::monotonni();
        const double cpuOd = cpu();
        const double micOd = delka(souborMic);
        const double systemOd = delka(souborSystem);
        std::this_thread::sleep_for(std::chrono::duration<double>(sekund));
        const double zed = kvelo::Hodiny::monotonni() - od;
        const double cpuZa = cpu() - cpuOd;
        const double micZa = delka(souborMic) - micOd;
        const double systemZa = delka(souborSystem) - systemOd;
        strany.naMic([&] { strany.mic->ukonci(); });
        strany.naSystemu([&] { strany.system->ukonci(); });
        stav.counters["cpu_procent_jadra"] = 100 * cpuZa / zed;
        stav.counters["mic_odchylka_ms_za_min"] = (micZa - zed) * 1000 * 60 / zed;
        stav.counters["system_odchylka_ms_za_min"] = (systemZa - zed) * 1000 * 60 / zed;
        stav.counters["rozdil_stop_ms_za_min"] = (micZa - systemZa) * 1000 * 60 / zed;
    }
    ton.kill();
    ton.waitForFinished();
}
BENCHMARK(BM_DveStopyZeServeru)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return kvelo::bench::spustVDocasnemDomove(argc, argv);
}
