#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

// Every folder the code under measurement touches lies in one temporary home,
// so a run never meets real data.
int main(int argc, char** argv) {
    QTemporaryDir domov;
    const QByteArray koren = QFile::encodeName(domov.path());
    setenv("HOME", koren.constData(), 1);
    for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        setenv(xdg, koren.constData(), 1);
    }
    setenv("KVELO_NASTAVENI", "com.kvelo.mac.test.bench", 1);
    setenv("KVELO_PODPORA", (koren + "/podpora").constData(), 1);
    setenv("KVELO_LOG", (koren + "/kvelo.log").constData(), 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
