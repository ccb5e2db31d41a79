// What one recogniser run costs in Kvelo's own code besides whisper-cli: the
// carried whisper-cli on jfk.wav (11 s of speech) with the tiny test model and
// voice activity, as the pipeline runs it, against the pieces Kvelo adds.
//
//   prepis          the whole run through prepisWhisperem (the reference)
//   jenWhisper      the same command line started directly, without Kvelo
//   kontrola        the help check, run once per version of the file
//   cesta           choosing the build once the check is cached (every run)
//   spusteni        the runner starting and collecting a program that does
//                   nothing (/bin/true); less `spusteniPrimo`, the same start
//                   without the runner, it is what zpSpust adds to every run
//   cteniVystupu    reading the run's JSON and writing its table file
//   radky           the line handler over the run's recorded error output
//
// The goal: the Kvelo-side pieces together stay under 2 % of `prepis`.

#include "core/Hodiny.h"
#include "core/PodrizenyProces.h"
#include "core/Spust.h"
#include "processing/ZpSpust.h"
#include "transcription/PrepisWhisperem.h"
#include "transcription/WhisperNastroj.h"
#include "transcription/ZpWhisperJSON.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchmarkyVDocasnemDomove.h"

#include <cstdlib>

namespace {

using namespace kvelo;

QString data(const char* soubor) {
    return QStringLiteral(KVELO_DATA_WHISPERU "/") + QString::fromLatin1(soubor);
}

const ZpNastroje& nastroje() {
    static const ZpNastroje n{QStringLiteral(KVELO_WHISPER_CLI), data("for-tests-ggml-tiny.bin"),
                              data("for-tests-silero-v6.2.0-ggml.bin")};
    return n;
}

QString zaklad() {
    static QTemporaryDir slozka;
    return slozka.path() + QStringLiteral("/jfk");
}

QStringList argumenty() {
    return {QStringLiteral("-m"),    nastroje().model,
            QStringLiteral("-l"),    QStringLiteral("en"),
            QStringLiteral("-t"),    QStringLiteral("8"),
            QStringLiteral("-oj"),   QStringLiteral("-ojf"),
            QStringLiteral("-of"),   zaklad(),
            QStringLiteral("-pp"),   QStringLiteral("-sns"),
            QStringLiteral("--vad"), QStringLiteral("-vm"),
            *nastroje().vadModel,    QStringLiteral("-f"),
            data("jfk.wav")};
}

void prepis(benchmark::State& stav) {
    for (auto _ : stav) {
        auto useky =
            prepisWhisperem(nastroje(), data("jfk.wav"), zaklad(),
                            Segment{Stopa::mic, QStringLiteral("jfk.wav"), 0}, QStringLiteral("en"),
                            QString(), true, 11, std::nullopt, [](double) {});
        benchmark::DoNotOptimize(useky);
    }
}
BENCHMARK(prepis)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void jenWhisper(benchmark::State& stav) {
    for (auto _ : stav) {
        PodrizenyProces proces(nastroje().whisper, argumenty(),
                               QProcessEnvironment::systemEnvironment().toStringList(),
                               std::nullopt, std::nullopt);
        proces.cekejDo(Hodiny::monotonni() + 300);
        proces.doctiDo(Hodiny::monotonni() + 10);
        benchmark::DoNotOptimize(proces.kod());
    }
}
BENCHMARK(jenWhisper)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void kontrola(benchmark::State& stav) {
    for (auto _ : stav) {
        benchmark::DoNotOptimize(WhisperNastroj::zkusSpustit(nastroje().whisper));
    }
}
BENCHMARK(kontrola)->Unit(benchmark::kMillisecond)->UseRealTime();

void cesta(benchmark::State& stav) {
    // Installed where the finder looks for the carried build.
    const QString balicek = QStringLiteral(KVELO_WHISPER_CLI).section(QLatin1Char('/'), 0, -2);
    WhisperNastroj::cesta(balicek);
    for (auto _ : stav) {
        benchmark::DoNotOptimize(WhisperNastroj::cesta(balicek));
    }
}
BENCHMARK(cesta)->Unit(benchmark::kMicrosecond);

void spusteni(benchmark::State& stav) {
    for (auto _ : stav) {
        benchmark::DoNotOptimize(zpSpust(QStringLiteral("/bin/true"), {}, std::nullopt, 60,
                                         std::nullopt, true, [](const QString&) {}));
    }
}
BENCHMARK(spusteni)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same program started bare: what any start costs, Kvelo or not.
void spusteniPrimo(benchmark::State& stav) {
    for (auto _ : stav) {
        PodrizenyProces proces(QStringLiteral("/bin/true"), {}, {}, std::nullopt, std::nullopt);
        benchmark::DoNotOptimize(
            proces.cekejDo(Hodiny::monotonni() + 60));
    }
}
BENCHMARK(spusteniPrimo)->Unit(benchmark::kMillisecond)->UseRealTime();

void cteniVystupu(benchmark::State& stav) {
    QFile soubor(zaklad() + QStringLiteral(".json"));
    if (!soubor.open(QIODevice::ReadOnly)) {
        stav.SkipWithError("run `prepis` first: no output to read");
        return;
    }
    const QByteArray json = soubor.readAll();
    const std::vector<ZpVadUsek> tabulka{{0.32, 2.27, 0, 1.95},
                                         {3.27, 4.41, 2.15, 3.29},
                                         {5.38, 7.68, 3.49, 5.79},
                                         {8.16, 10.62, 5.99, 8.45}};
    for (auto _ : stav) {
        QFile vystup(zaklad() + QStringLiteral(".json"));
        vystup.open(QIODevice::ReadOnly);
        auto useky =
            zpParsujWhisperJSON(vystup.readAll(), 0, Stopa::mic, ZpCasy::podleTabulky(tabulka));
        QFile tabulkaSoubor(zaklad() + QStringLiteral(".vad.json"));
        tabulkaSoubor.open(QIODevice::WriteOnly);
        tabulkaSoubor.write(zpVadTabulkaJSON(tabulka));
        benchmark::DoNotOptimize(useky);
    }
    stav.counters["bajtu"] = static_cast<double>(json.size());
}
BENCHMARK(cteniVystupu)->Unit(benchmark::kMicrosecond);

void radky(benchmark::State& stav) {
    // The error output of one real run, line by line.
    const ZpVystup vystup = zpSpust(nastroje().whisper, argumenty(), std::nullopt, 300);
    const QStringList vsechny = vystup.chyba.split(QLatin1Char('\n'));
    for (auto _ : stav) {
        ZpVadSbernik sbernik;
        for (const QString& radek : vsechny) {
            if (const auto r = zpParsujVadRadek(radek)) {
                sbernik.pridej(*r);
            }
        }
        benchmark::DoNotOptimize(sbernik.useky());
    }
    stav.counters["radku"] = static_cast<double>(vsechny.size());
}
BENCHMARK(radky)->Unit(benchmark::kMicrosecond);

}  // namespace

// ggml's threads sleep while they wait, as in the tests.
int main(int argc, char** argv) {
    setenv("OMP_WAIT_POLICY", "passive", 1);
    return kvelo::bench::spustVDocasnemDomove(argc, argv);
}
