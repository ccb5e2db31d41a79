// What the end of a run costs for one hour of a two-track call: measuring
// both tracks for the receipt, and finishing the audio (the level-matched
// AAC mix of both tracks, both 48 kHz segments turned into m4a files, the
// work files removed), with the ffmpeg program and with the toolkit alone.
// Each figure is reported as a multiple of real time ("x_realtime": the
// hour of audio divided by the wall time taken), with the processor time of
// the process and the encoders it ran beside it ("procesor_s"). The three
// encodes of the last step run side by side; its goal is 60 s of wall time
// on four cores: run the program under `taskset -c 0-3` on an idle machine.
//
// The tracks are made once as a call sounds: each side speaks in turns over
// the noise of its room, and the other side only makes noise for ten minutes
// in the middle of the call.

#include "BenchmarkyVDocasnemDomove.h"
#include "CasProcesoru.h"
#include "StopaHovoru.h"
#include "core/Hodiny.h"
#include "processing/MereniStopy.h"
#include "processing/ZpDokonceniAudia.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdlib>

namespace {

using namespace kvelo;

constexpr int delka = 3600;

struct Vzor {
    QDir slozka{QDir::temp().filePath("kvelo-bench-dokonceni")};
    QString mic;
    QString system;
    QString micWav;
    QString systemWav;

    Vzor() {
        slozka.removeRecursively();
        QDir().mkpath(slozka.path());
        mic = slozka.filePath("mic-001.caf");
        system = slozka.filePath("system-001.caf");
        bench::stopaReciSeSumem(mic, delka, "lt(mod(t,20),9)", "cs");
        bench::stopaReciSeSumem(system, delka, "gte(mod(t,20),10)*not(between(t,1500,2100))",
                                "cs+f3");
        micWav = slozka.filePath("prevod-mic-001.wav");
        systemWav = slozka.filePath("prevod-system-001.wav");
        for (const auto& [z, c] : {std::pair{mic, micWav}, std::pair{system, systemWav}}) {
            bench::ffmpegem({"-i", z, "-ac", "1", "-ar", "16000", "-c:a", "pcm_s16le", c});
        }
    }
    ~Vzor() { slozka.removeRecursively(); }
};

Vzor& vzor() {
    static Vzor v;
    return v;
}

// A processed recording with both segments and the run's work WAVs, as
// the end of a run finds it.
Seance nahravka() {
    Seance s = Seance::nova("mac", QStringLiteral("Zoom"), QStringLiteral("us.zoom.xos"),
                            Hodiny::tedUtc());
    s.konec = s.zacatek.addSecs(delka);
    s.stav = StavSeance::hotovo;
    s.segmenty = {{Stopa::mic, "mic-001.caf", 0}, {Stopa::system, "system-001.caf", 0}};
    for (const QString& z : {vzor().mic, vzor().system, vzor().micWav, vzor().systemWav}) {
        QFile::copy(z, s.slozka() + "/" + QFileInfo(z).fileName());
    }
    s.uloz();
    return s;
}

void realnyCas(benchmark::State& stav) {
    stav.counters["x_realtime"] = benchmark::Counter(delka, benchmark::Counter::kIsRate);
}

void BM_MereniStop(benchmark::State& stav) {
    vzor();
    for (auto _ : stav) {
        benchmark::DoNotOptimize(zpZmerStopu({{0, vzor().micWav}}));
        benchmark::DoNotOptimize(zpZmerStopu({{0, vzor().systemWav}}));
    }
    realnyCas(stav);
}

void dokonci(benchmark::State& stav, bool sFfmpegem) {
    vzor();
    if (!sFfmpegem) {
        ::setenv("KVELO_BEZ_FFMPEG", "1", 1);
    }
    double procesoru = 0;
    for (auto _ : stav) {
        stav.PauseTiming();
        Seance s = nahravka();
        const double pred = bench::procesor();
        stav.ResumeTiming();
        zpDokonciAudio(s, {}, ZpUrovenJa::zmerena(-26), false);
        stav.PauseTiming();
        procesoru += bench::procesor() - pred;
        if (!QFile::exists(s.slozka() + "/mix.m4a") ||
            s.segmenty.first().soubor != QStringLiteral("mic-001.m4a")) {
            stav.SkipWithError("the audio was not finished");
        }
        QDir(s.slozka()).removeRecursively();
        stav.ResumeTiming();
    }
    ::unsetenv("KVELO_BEZ_FFMPEG");
    realnyCas(stav);
    stav.counters["procesor_s"] =
        benchmark::Counter(procesoru / static_cast<double>(stav.iterations()));
}

void BM_DokonceniAudiaFfmpegem(benchmark::State& stav) {
    dokonci(stav, true);
}

void BM_DokonceniAudiaSadou(benchmark::State& stav) {
    dokonci(stav, false);
}

BENCHMARK(BM_MereniStop)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DokonceniAudiaFfmpegem)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_DokonceniAudiaSadou)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return kvelo::bench::spustVDocasnemDomove(argc, argv);
}
