// What the echo stage of a run costs for one hour of a two-track call: the
// reference track, the kvelo-aec program and the voice checks on the raw and
// the cleaned microphone, on one converted microphone piece and one
// computer-sound piece of 3,600 s each. Reported as a multiple of real time
// (the audio's length over the stage's wall time); it counts towards the
// whole run's goal of 60× real time.
//
// The tracks are made from espeak-ng's speech by the ffmpeg program, as a
// call looks: the two sides take turns of ten seconds, the computer's sound
// is digital silence between its turns, and it comes back into the
// microphone 40 ms later. The reference and the voice checks are also timed
// alone, after the whole stage, on the files it used and left.

#include "BenchmarkyVDocasnemDomove.h"
#include "core/Cesty.h"
#include "core/Log.h"
#include "processing/ZpMereniHlasu.h"
#include "processing/ZpPotlaceniOzveny.h"
#include "processing/ZpReference.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

using namespace kvelo;

constexpr int delka = 3600;

void spust(const QString& program, const QStringList& argumenty) {
    QProcess p;
    p.start(program, argumenty);
    p.waitForFinished(-1);
}

// One side's speech from espeak-ng, looped over the call by ffmpeg.
QString rec(const QString& slozka, const QString& hlas, const QString& text) {
    const QString cesta = slozka + "/rec-" + hlas + ".wav";
    spust("espeak-ng", {"-v", hlas, "-w", cesta, text});
    return cesta;
}

QString stopa(const QString& slozka, const QString& nazev, const QStringList& vstupy,
              const QString& filtr) {
    const QString cesta = slozka + QLatin1Char('/') + nazev;
    QStringList argumenty{"-nostdin", "-loglevel", "error", "-y"};
    for (const QString& vstup : vstupy) {
        argumenty << "-stream_loop"
                  << "-1"
                  << "-i" << vstup;
    }
    argumenty << "-filter_complex" << filtr << "-t" << QString::number(delka) << "-c:a"
              << "pcm_s16le"
              << "-fflags"
              << "+bitexact"
              << "-map_metadata"
              << "-1" << cesta;
    spust("/usr/bin/ffmpeg", argumenty);
    return cesta;
}

// The call, made once: the converted pieces of both tracks.
struct Hovor {
    QTemporaryDir slozka;
    QString mic;
    QString system;

    Hovor() {
        const QString daleko = rec(slozka.path(), "en",
                                   "Good morning everyone, thank you for joining the call. Today "
                                   "we will go through the results of the last quarter, then we "
                                   "will talk about the plans for the summer.");
        const QString blizko = rec(slozka.path(), "cs",
                                   "Dobrý den, tady je Petr z brněnské kanceláře. Mám k tomu dvě "
                                   "otázky a jednu poznámku k rozpočtu na léto.");
        // The two sides take turns of ten seconds.
        const QString daleko20 = "[0]aresample=16000,volume=0:enable='lt(mod(t,20),10)'";
        system = stopa(slozka.path(), "prevod-system-001.wav", {daleko}, daleko20);
        mic = stopa(slozka.path(), "prevod-mic-001.wav", {daleko, blizko},
                    daleko20 +
                        ",adelay=40,volume=0.4[e];[1]aresample=16000,volume=0:enable="
                        "'gte(mod(t,20),10)'[m];[e][m]amix=inputs=2:normalize=0:"
                        "duration=shortest");
    }

    QString soubor(const QString& nazev) const { return slozka.filePath(nazev); }
};

Hovor& hovor() {
    static Hovor h;
    return h;
}

void realnyCas(benchmark::State& stav) {
    stav.counters["nasobek_realneho_casu"] = benchmark::Counter(
        delka * static_cast<double>(stav.iterations()), benchmark::Counter::kIsRate);
}

// The whole stage. It leaves the cleaned files for the voice checks below.
void BM_OzvenaHodiny(benchmark::State& stav) {
    const Hovor& h = hovor();
    ::setenv("KVELO_AEC", KVELO_AEC_PATH, 1);
    bool potlacena = false;
    for (auto _ : stav) {
        QList<Prevedeny> osa{{{Stopa::mic, "mic-001.wav", 0},
                              h.mic,
                              h.soubor("prevod-mic-001"),
                              delka,
                              {"mic-001.wav"}},
                             {{Stopa::system, "system-001.wav", 0},
                              h.system,
                              h.soubor("prevod-system-001"),
                              delka,
                              {"system-001.wav"}}};
        const ZpVysledekOzveny v =
            zpPotlacOzvenu(osa, "bench", false, [](double, const QString&) {});
        potlacena = !v.cisteMic.isEmpty();
    }
    realnyCas(stav);
    // Whether the cleaned track passed every check, so that the figure
    // includes the checks of the cleaned files; the stage's own line says why.
    stav.counters["vycisteno"] = potlacena ? 1 : 0;
    logVyprazdni();
    QFile log(Cesty::logSoubor());
    if (log.open(QIODevice::ReadOnly)) {
        std::fputs(log.readAll().constData(), stderr);
    }
}

// The parts of the stage that run in this process.
void BM_ReferenceHodiny(benchmark::State& stav) {
    const Hovor& h = hovor();
    for (auto _ : stav) {
        zpReferencniWav(0, delka, {{0, delka, h.system}}, h.soubor("prevod-mic-001-ref.wav"));
    }
    realnyCas(stav);
}

void BM_KontrolyHlasuHodiny(benchmark::State& stav) {
    const Hovor& h = hovor();
    const QString ref = h.soubor("prevod-mic-001-ref.wav");
    const QString cisty = h.soubor("prevod-mic-001-aec.wav");
    const QString mix = h.soubor("prevod-mic-001-aec-mix.wav");
    for (auto _ : stav) {
        const auto pred = zpUrovenHlasu({{h.mic, ref, std::nullopt}});
        const auto po = QList<std::optional<ZpUrovenHlasu>>{
            zpUrovenHlasu({{cisty, ref, std::nullopt}}), zpUrovenHlasu({{mix, ref, std::nullopt}})};
        benchmark::DoNotOptimize(zpPoskozenyHlas(pred, po));
        benchmark::DoNotOptimize(zpSekundMehoHlasu(cisty, h.mic));
        benchmark::DoNotOptimize(zpUrovenHlasu({{mix, ref, h.mic}}));
    }
    realnyCas(stav);
}

BENCHMARK(BM_OzvenaHodiny)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ReferenceHodiny)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_KontrolyHlasuHodiny)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return kvelo::bench::spustVDocasnemDomove(argc, argv);
}
