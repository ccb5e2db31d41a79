// What the audio work around recognition costs for one hour of a two-track
// call at 48 kHz: converting both tracks to 16 kHz work WAVs with the ffmpeg
// program and, for machines without it, with the toolkit on FFmpeg's
// libraries, and writing the final 48 kHz AAC mix of both tracks. Goal: the
// conversion and the mix together under 2 % of the audio's length (72 s for
// the hour) on one core.
//
// The tracks are made once by the ffmpeg program, as a call looks: the
// microphone speaks in bursts with digital silence between them, the
// computer's sound the other way round. Each run is timed once (wall clock).

#include "StopaHovoru.h"
#include "processing/ZpPrevod.h"
#include "processing/Zvuk.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace kvelo;

constexpr int delka = 3600;

struct Stopy {
    QTemporaryDir slozka;
    QString mic;
    QString system;

    Stopy() {
        mic = vyrob("mic-001.wav", "lt(mod(t,20),10)");
        system = vyrob("system-001.wav", "gte(mod(t,20),10)");
    }

    QString vyrob(const QString& nazev, const char* kdyMluvi) const {
        return bench::stopaHovoru(slozka.filePath(nazev), delka, kdyMluvi);
    }
};

Stopy& stopy() {
    static Stopy s;
    return s;
}

void BM_PrevodFfmpegem(benchmark::State& stav) {
    Stopy& s = stopy();
    for (auto _ : stav) {
        for (const QString& stopa : {s.mic, s.system}) {
            if (zpPrevedNaWav(stopa, s.slozka.filePath("prevod.wav")).kod != 0) {
                stav.SkipWithError("ffmpeg failed");
            }
        }
    }
}

void BM_PrevodSadou(benchmark::State& stav) {
    Stopy& s = stopy();
    for (auto _ : stav) {
        for (const QString& stopa : {s.mic, s.system}) {
            if (Zvuk::naWav16k(stopa, s.slozka.filePath("prevod.wav"))) {
                stav.SkipWithError("toolkit failed");
            }
        }
    }
}

void BM_MixM4a(benchmark::State& stav) {
    Stopy& s = stopy();
    for (auto _ : stav) {
        if (Zvuk::mixDoM4a({{s.mic, 0, 3.5}, {s.system, 0.2, 0}}, s.slozka.filePath("mix.m4a"))) {
            stav.SkipWithError("mix failed");
        }
    }
}

BENCHMARK(BM_PrevodFfmpegem)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_PrevodSadou)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_MixM4a)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
