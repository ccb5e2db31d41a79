// The central state object's cost per 0.1 s tick while it records a detected
// call: the clock and the two levels it publishes, the silence watch of the
// computer's sound, and the safeguards (the disk watch with its check once a
// minute, the other side's sound window, the forgotten-recording guard). The
// recorder runs on the simulated sound server, which a thread of its own
// feeds in 10 ms deliveries: a tone on the microphone, and on the computer's
// side 3 s of sound alternating with 3 s of digital silence, as in a call
// where one side listens. The tick runs on the system's clock for 60 s, as
// in the application; measured is the main thread's CPU time over that span
// (the timer's wake-ups included; the capture runs on the feeding thread and
// is not counted: the recorder has its own benchmark), divided by the ticks.
// Goal: under 0.1 ms of CPU per tick.
//
// On a loaded virtual machine that figure is mostly the event loop's wake-up
// (a tick that returns at once costs as much). The tick's own instructions
// are counted by
//     valgrind --tool=callgrind --toggle-collect='kvelo::OvladacNahravani::tik()' bench_app
// divided by the `tiku` the run reports.

#include "core/Nastaveni.h"
#include "detection/DetekceCasovac.h"
#include "detection/DetekceSnimac.h"
#include "koren/AppStav.h"
#include "koren/Ovladace.h"
#include "koren/ZapojOvladac.h"

#include "BenchmarkyVDocasnemDomove.h"
#include "CasProcesoru.h"
#include "Nahradni.h"
#include "SimulovanyZvukovySystem.h"
#include "ZaznamOken.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace {

using namespace kvelo;

struct StojiciCasovac final : DetekceCasovac {
    void spust(double, double, std::function<void()>) override {}
    void zastav() override {}
};

constexpr int sekundMereni = 60;

void BM_TikNahravani(benchmark::State& stav) {
    ::setenv("KVELO_TEST_POVOLENI", "oznameni=povoleno", 1);
    ::setenv("KVELO_TEST_VOLNO_MB", "100000", 1);
    auto zvuk = std::make_shared<test::SimulovanyZvukovySystem>();
    const test::SimulovanySignal hlas{test::SimulovanySignal::Druh::ton, 300, 0.2F};
    const test::SimulovanySignal druhaStrana{test::SimulovanySignal::Druh::ton, 500, 0.3F};
    const test::SimulovanySignal ticho{test::SimulovanySignal::Druh::nuly};
    const quint32 mic =
        zvuk->pridej(test::SimulovanyZvukovySystem::vstup(QStringLiteral("mik")), hlas);
    const quint32 vystup =
        zvuk->pridej(test::SimulovanyZvukovySystem::vystup(QStringLiteral("vystup")), druhaStrana);
    zvuk->nastavVychozi(mic, vystup);
    zvuk->nastavZadost(true, true);

    static test::NahradniJadro jadro;
    static test::NahradniProhlizece prohlizece;
    // The state object reaches the windows from its start on; the benchmark
    // shows none.
    const test::ZaznamOken okna;
    zapojOvladac();
    AppStav& s = AppStav::shared();
    s.nahradProTesty(
        zvuk, std::make_unique<DetektorHovoru>(
                  std::make_unique<DetekceSnimac>(std::make_unique<test::NahradniZvuk>(), jadro,
                                                  std::make_unique<test::NahradneZamky>()),
                  std::make_unique<StojiciCasovac>(), prohlizece, 4242));
    zapojOvladac();
    Nastaveni::shared().zapis(PolozkyNastaveni::rezim, RezimDetekce::automaticky);
    s.spust();
    ZjistenyHovor hovor;
    hovor.bundleID = QStringLiteral("us.zoom.xos");
    hovor.aplikace = QStringLiteral("Zoom");
    hovor.jisty = true;
    emit s.zpravy().detektorZacatek(hovor);
    while (!s.stav().nahrava()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    std::atomic<bool> konec{false};
    std::thread zachyt([&] {
        for (int i = 0; !konec; ++i) {
            if (i % 300 == 0) {
                zvuk->nastavSignal(vystup, (i / 300) % 2 ? ticho : druhaStrana);
            }
            zvuk->dodej(0.01);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    long long tiku = 0;
    const auto spojeni =
        QObject::connect(&s.stav(), &ZverejnenyStav::tedChanged, [&tiku] { ++tiku; });
    double cpu = 0;
    for (auto _ : stav) {
        QEventLoop smycka;
        QTimer::singleShot(sekundMereni * 1000, &smycka, &QEventLoop::quit);
        const double od = bench::cpuVlakna();
        smycka.exec();
        cpu += bench::cpuVlakna() - od;
    }
    QObject::disconnect(spojeni);
    konec = true;
    zachyt.join();
    if (!s.stav().nahrava()) {
        stav.SkipWithError("nahrávání se samo zastavilo");
    }
    s.ovladace().nahravani.zahodit();
    s.odpojProTesty();
    stav.counters["ms_cpu_na_tik"] = benchmark::Counter(tiku > 0 ? cpu * 1000.0 / tiku : 0);
    stav.counters["tiku"] = benchmark::Counter(static_cast<double>(tiku));
}
BENCHMARK(BM_TikNahravani)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return kvelo::bench::spustVDocasnemDomove(argc, argv);
}
