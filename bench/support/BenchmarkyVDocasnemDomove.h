#pragma once

#include "koren/Zapoj.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace kvelo::bench {

// Points HOME, the settings, the support folder, the library, the Trash and
// the log into the temporary folder, so that no real data or log is touched.
inline void nastavDocasnyDomov(const QTemporaryDir& domov) {
    const auto nastav = [&](const char* promenna, const char* podslozka) {
        ::setenv(promenna, QFile::encodeName(domov.path() + podslozka).constData(), 1);
    };
    nastav("HOME", "");
    nastav("XDG_CONFIG_HOME", "/config");
    nastav("XDG_DATA_HOME", "/data");
    nastav("KVELO_PODPORA", "/podpora");
    nastav("KVELO_KNIHOVNA", "/knihovna");
    nastav("KVELO_LOG", "/podpora/kvelo.log");
    ::setenv("KVELO_NASTAVENI", "kvelo.bench", 1);
    QDir().mkpath(domov.path() + QStringLiteral("/podpora"));
}

// Wires the program and runs the registered benchmarks in a temporary home.
// Views need a QApplication as `Aplikace`.
template <class Aplikace = QCoreApplication>
int spustVDocasnemDomove(int argc, char** argv) {
    kvelo::zapoj();
    QTemporaryDir domov;
    nastavDocasnyDomov(domov);
    Aplikace aplikace(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace kvelo::bench
