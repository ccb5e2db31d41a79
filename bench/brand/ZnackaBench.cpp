// What the tray glyph and the application icon cost to draw. The glyph is
// drawn anew with every change of the tray's title, so it must stay well
// under a millisecond; the 1024 icon, with its blurred shadows and bevels,
// under 50 ms.

#include "brand/Glyf.h"
#include "brand/Ikona.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kvelo::KveloZnacka;

// Every state at 2×, the scale where the glyph has the most pixels; the
// figure is per picture.
void BM_GlyfKazdyStav2x(benchmark::State& stav) {
    const StavListy stavy[] = {StavListy::necinna(), StavListy::nabidka(), StavListy::nahravani(),
                               StavListy::zpracovani(0.37)};
    for (auto _ : stav) {
        for (const StavListy& s : stavy) {
            benchmark::DoNotOptimize(obrazekDoListy(s, {}, 2, Qt::black));
        }
    }
    stav.SetItemsProcessed(stav.iterations() * 4);
    stav.counters["na_obrazek_us"] = benchmark::Counter(
        static_cast<double>(stav.iterations() * 4),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_GlyfKazdyStav2x)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_Ikona1024(benchmark::State& stav) {
    const auto vzhled = static_cast<Vzhled>(stav.range(0));
    for (auto _ : stav) {
        benchmark::DoNotOptimize(obrazekIkony(1024, vzhled));
    }
}
BENCHMARK(BM_Ikona1024)
    ->Arg(static_cast<int>(Vzhled::svetly))
    ->Arg(static_cast<int>(Vzhled::tmavy))
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
