#include "wiring/Zapoj.h"

#include <benchmark/benchmark.h>

// The entry of the benchmarks that need nothing prepared but the wiring.
int main(int argc, char** argv) {
    kvelo::zapoj();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
