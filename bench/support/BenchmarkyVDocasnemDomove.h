#pragma once

#include "wiring/Zapoj.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace kvelo::bench {

// Wires the program and runs the registered benchmarks with HOME, the
// settings, the support folder, the library and the log pointed into a
// temporary folder, so that no real data or log is touched. Views need a
// QApplication as `Aplikace`.
template <class Aplikace = QCoreApplication>
int spustVDocasnemDomove(int argc, char** argv) {
    kvelo::zapoj();
    QTemporaryDir domov;
    const auto nastav = [&](const char* promenna, const char* podslozka) {
        ::setenv(promenna, QFile::encodeName(domov.path() + podslozka).constData(), 1);
    };
    nastav("HOME", "");
    nastav("XDG_CONFIG_HOME", "/config");
    nastav("KVELO_PODPORA", "/podpora");
    nastav("KVELO_KNIHOVNA", "/knihovna");
    nastav("KVELO_LOG", "/podpora/kvelo.log");
    ::setenv("KVELO_NASTAVENI", "kvelo.bench", 1);
    QDir().mkpath(domov.path() + QStringLiteral("/podpora"));
    Aplikace aplikace(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace kvelo::bench
