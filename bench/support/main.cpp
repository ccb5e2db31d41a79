#include "koren/Zapoj.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

// The entry of the benchmarks that need nothing prepared but the wiring and
// an application object (for Qt's event loop, network and D-Bus).
int main(int argc, char** argv) {
    kvelo::zapoj();
    QCoreApplication aplikace(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
