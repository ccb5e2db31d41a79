// What watching the AI clients' applications costs while the AI tab shows:
// one look at the process table for all clients every 3 s, on a machine
// with 2,000 processes running. The goal: under 0.2 % of a core, reported
// as podil_jadra_procent (processor time of one look over the period). The
// look remembers the processes it read, so the steady looks (on a clock
// that moves 3 s a look, with the listing of the whole table and the
// checks of old processes every 30 s included) differ from the first one
// after the start, which reads all. The application's own figure, with its
// window and event loop, is bench_aplikace's BM_ZalozkaAIVKlidu.

#include "aiconnect/PAKatalog.h"
#include "aiconnect/PAPohledNaProcesy.h"

#include "CasProcesoru.h"
#include "SpiciProcesy.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using namespace kvelo;

constexpr int procesu = 2000;
constexpr double perioda = 3;

// Sleeping children until there are `procesu` processes in all.
class ZaplnenaTabulka {
public:
    ZaplnenaTabulka() : deti_(std::max(0, procesu - bench::procesuVTabulce())) {}

private:
    bench::SpiciProcesy deti_;
};

std::vector<QStringList> programyKlientu() {
    std::vector<QStringList> programy;
    for (const PAKlient& k : PAKatalog::vse()) {
        if (!k.programy.isEmpty()) {
            programy.push_back(k.programy);
        }
    }
    return programy;
}

void podil(benchmark::State& stav, double pred) {
    const double naPohled = (bench::cpuVlakna() - pred) / static_cast<double>(stav.iterations());
    stav.counters["podil_jadra_procent"] = naPohled / perioda * 100;
    stav.counters["cil_procent"] = 0.2;
}

// The looks while the tab shows, after the first.
void BM_PohledNaProcesy(benchmark::State& stav) {
    const ZaplnenaTabulka tabulka;
    const std::vector<QStringList> programy = programyKlientu();
    double ted = 0;
    PAPohledNaProcesy procesy([&ted] { return ted; });
    benchmark::DoNotOptimize(procesy.spustenoOd(programy));
    const double pred = bench::cpuVlakna();
    for (auto _ : stav) {
        ted += perioda;
        benchmark::DoNotOptimize(procesy.spustenoOd(programy));
    }
    podil(stav, pred);
}
BENCHMARK(BM_PohledNaProcesy)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first look, which knows no process yet.
void BM_PrvniPohled(benchmark::State& stav) {
    const ZaplnenaTabulka tabulka;
    const std::vector<QStringList> programy = programyKlientu();
    const double pred = bench::cpuVlakna();
    for (auto _ : stav) {
        PAPohledNaProcesy procesy;
        benchmark::DoNotOptimize(procesy.spustenoOd(programy));
    }
    podil(stav, pred);
}
BENCHMARK(BM_PrvniPohled)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
