// Starts `kvelo --mcp` the way an AI client does and times the span from the
// process start to the complete answer of "initialize", the first thing a
// client asks for. The goal is an answer within 30 ms of start on an idle
// machine. Beside it: the server's processor time for the whole run (start,
// the answer and its exit) and the shared libraries it has loaded when it
// answers, since at start-up the dynamic loader is most of the work.

#include "CasProcesoru.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

namespace {

QProcessEnvironment prostredi(const QTemporaryDir& domov) {
    QProcessEnvironment p;
    p.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    p.insert(QStringLiteral("HOME"), domov.path());
    p.insert(QStringLiteral("KVELO_NASTAVENI"), QStringLiteral("com.kvelo.mac.test.bench"));
    p.insert(QStringLiteral("KVELO_PODPORA"), domov.path() + QStringLiteral("/podpora"));
    p.insert(QStringLiteral("KVELO_KNIHOVNA"), domov.path() + QStringLiteral("/knihovna"));
    return p;
}

// The shared libraries mapped into the process.
qsizetype knihoven(qint64 pid) {
    QFile mapy(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!mapy.open(QIODevice::ReadOnly)) {
        return 0;
    }
    QSet<QByteArray> soubory;
    for (const QByteArray& radek : mapy.readAll().split('\n')) {
        const qsizetype lomitko = radek.indexOf('/');
        if (lomitko >= 0 && radek.contains(".so")) {
            soubory.insert(radek.mid(lomitko));
        }
    }
    return soubory.size();
}

void BM_StartDoInicializace(benchmark::State& state) {
    const QTemporaryDir domov;
    const QByteArray pozadavek =
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":)"
        R"("2025-06-18","capabilities":{},"clientInfo":{"name":"bench","version":"1"}}})"
        "\n";
    double cpu = 0;
    qsizetype pocetKnihoven = 0;
    for (auto _ : state) {
        QProcess server;
        server.setProcessEnvironment(prostredi(domov));
        QElapsedTimer stopky;
        stopky.start();
        server.start(QStringLiteral(KVELO_PROGRAM), {QStringLiteral("--mcp")});
        server.write(pozadavek);
        QByteArray odpoved;
        while (!odpoved.endsWith('\n') && server.waitForReadyRead(10000)) {
            odpoved += server.readAllStandardOutput();
        }
        state.SetIterationTime(static_cast<double>(stopky.nsecsElapsed()) / 1e9);
        if (!odpoved.contains("\"serverInfo\"")) {
            state.SkipWithError("kvelo --mcp did not answer initialize");
            break;
        }
        pocetKnihoven = knihoven(server.processId());
        const double cpuPred = casProcesoru(RUSAGE_CHILDREN);
        server.closeWriteChannel();
        server.waitForFinished();
        cpu += casProcesoru(RUSAGE_CHILDREN) - cpuPred;
    }
    state.counters["cpu_serveru_ms"] = cpu * 1000 / static_cast<double>(state.iterations());
    state.counters["sdilenych_knihoven"] = static_cast<double>(pocetKnihoven);
    state.counters["cil_ms"] = 30;
}
BENCHMARK(BM_StartDoInicializace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
