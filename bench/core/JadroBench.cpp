// What one log line and one settings read cost the caller, measured inside a
// temporary home so that no real log or settings are touched.

#include "core/DomenaNastaveni.h"
#include "core/Log.h"
#include "core/Nastaveni.h"

#include "BenchmarkyVDocasnemDomove.h"

#include <benchmark/benchmark.h>

namespace {

using namespace kvelo;

// The caller's cost: stamp, text and hand-off to the log's queue.
void BM_LogRadek(benchmark::State& stav) {
    const QString text = QStringLiteral("Zpracování 20261118-143000: krok převod hotov (12 s)");
    for (auto _ : stav) {
        log(text);
    }
    logVyprazdni();
}
BENCHMARK(BM_LogRadek);

// The full cost of a line in the file: queued, rotated when due, appended.
void BM_LogRadekDoSouboru(benchmark::State& stav) {
    const QString text = QStringLiteral("Zpracování 20261118-143000: krok převod hotov (12 s)");
    for (auto _ : stav) {
        log(text);
        logVyprazdni();
    }
}
BENCHMARK(BM_LogRadekDoSouboru);

// A setting read through the shared settings object.
void BM_NastaveniCteni(benchmark::State& stav) {
    Nastaveni& n = Nastaveni::shared();
    for (auto _ : stav) {
        benchmark::DoNotOptimize(n.cti(PolozkyNastaveni::odpocetSekund));
    }
}
BENCHMARK(BM_NastaveniCteni);

// A key read straight from the settings domain, as the MCP server and the
// detection do: a check that no other process changed the file, and the read.
void BM_DomenaCteni(benchmark::State& stav) {
    DomenaNastaveni& d = Nastaveni::domena();
    d.nastavCeleCislo(QStringLiteral("odpocetSekund"), 20);
    const QString klic = QStringLiteral("odpocetSekund");
    for (auto _ : stav) {
        benchmark::DoNotOptimize(d.celeCislo(klic));
    }
}
BENCHMARK(BM_DomenaCteni);

}  // namespace

int main(int argc, char** argv) {
    return kvelo::bench::spustVDocasnemDomove(argc, argv);
}
