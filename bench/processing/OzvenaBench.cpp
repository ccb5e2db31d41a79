// What the echo stage of a run costs for one hour of a two-track call: the
// reference track, the kvelo-aec program and the voice checks on the raw and
// the cleaned microphone, on one converted microphone piece and one
// computer-sound piece of 3,600 s each. Reported as a multiple of real time
// (the audio's length over the stage's wall time); it counts towards the
// whole run's goal of 60× real time.
//
// The tracks are made once by the ffmpeg program, as a call looks: the two
// sides take turns of ten seconds, the computer's sound is digital silence
// between its turns, and it comes back into the microphone 40 ms later.

#include "BenchmarkyVDocasnemDomove.h"
#include "processing/ZpPotlaceniOzveny.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace kvelo;

constexpr int delka = 3600;

QString stopa(const QString& slozka, const QString& nazev, const QString& filtr) {
    const QString cesta = slozka + QLatin1Char('/') + nazev;
    QProcess ffmpeg;
    ffmpeg.start("/usr/bin/ffmpeg",
                 {"-nostdin", "-loglevel", "error", "-y", "-filter_complex", filtr, "-c:a",
                  "pcm_s16le", "-fflags", "+bitexact", "-map_metadata", "-1", cesta});
    ffmpeg.waitForFinished(-1);
    return cesta;
}

void BM_OzvenaHodiny(benchmark::State& stav) {
    QTemporaryDir slozka;
    const QString daleko =
        QString("anoisesrc=c=pink:r=16000:a=0.2:d=%1:s=1,volume=0:enable='lt(mod(t,20),10)'")
            .arg(delka);
    const QString system = stopa(slozka.path(), "prevod-system-001.wav", daleko);
    const QString mic = stopa(
        slozka.path(), "prevod-mic-001.wav",
        daleko + ",adelay=40,volume=0.4[e];" +
            QString("anoisesrc=c=pink:r=16000:a=0.2:d=%1:s=2,volume=0:enable='gte(mod(t,20),10)'"
                    "[m];[e][m]amix=inputs=2:normalize=0:duration=shortest")
                .arg(delka));
    ::setenv("KVELO_AEC", KVELO_AEC_PATH, 1);

    bool potlacena = false;
    for (auto _ : stav) {
        QList<Prevedeny> osa{{{Stopa::mic, "mic-001.wav", 0},
                              mic,
                              slozka.filePath("prevod-mic-001"),
                              delka,
                              {"mic-001.wav"}},
                             {{Stopa::system, "system-001.wav", 0},
                              system,
                              slozka.filePath("prevod-system-001"),
                              delka,
                              {"system-001.wav"}}};
        const ZpVysledekOzveny v =
            zpPotlacOzvenu(osa, "bench", false, [](double, const QString&) {});
        potlacena = !v.cisteMic.isEmpty();
    }
    stav.counters["nasobek_realneho_casu"] = benchmark::Counter(
        delka * static_cast<double>(stav.iterations()), benchmark::Counter::kIsRate);
    // Whether the cleaned track passed every check, so that the figure
    // includes the checks of the cleaned files.
    stav.counters["vycisteno"] = potlacena ? 1 : 0;
}

BENCHMARK(BM_OzvenaHodiny)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return kvelo::bench::spustVDocasnemDomove(argc, argv);
}
