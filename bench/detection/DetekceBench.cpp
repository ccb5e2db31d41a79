// The cost of one detection tick as it runs every 1.5 s while a call may be
// going on: the walk over the sound server's streams (with the process facts
// of each), and the state machine's pass over the sample. Measured against a
// private PulseAudio server with 20 streams (10 recording from the null
// microphone, half of them as a catalogue application, and 10 playing), in
// CPU time of this process per tick; the goal is under 2 ms.

#include "detection/DetekceAutomat.h"
#include "detection/DetekceSnimac.h"

#include "SoukromyZvukovyServer.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

namespace {

using kvelo::test::SoukromyZvukovyServer;

void JedenVzorek(benchmark::State& stav) {
    SoukromyZvukovyServer server(SoukromyZvukovyServer::Druh::pulseaudio);
    if (!server.bezi()) {
        stav.SkipWithError(("PulseAudio se nespustil: " + server.chyba()).toStdString().c_str());
        return;
    }
    for (int i = 0; i < 10; ++i) {
        server.nahravej(QStringLiteral("kvelo_mik"),
                        i % 2 ? QStringLiteral("application.id=us.zoom.xos") : QString());
        server.prehravej();
    }
    kvelo::DetekceSnimac snimac;
    for (int i = 0; i < 400 && snimac.projdi(true, false).size() < 20; ++i) {
        usleep(25000);
    }
    if (snimac.projdi(true, false).size() < 20) {
        stav.SkipWithError("server nehlásí 20 proudů");
        return;
    }
    kvelo::DetekceAutomat automat(static_cast<qint32>(getpid()));
    double cas = 0;
    for (auto _ : stav) {
        kvelo::DetekceVzorek vzorek{cas, snimac.procesy(false, false, false), std::nullopt};
        benchmark::DoNotOptimize(automat.zpracuj(vzorek));
        cas += 1.5;
    }
    stav.counters["procesu"] = static_cast<double>(snimac.projdi(false, false).size());
}
BENCHMARK(JedenVzorek)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
