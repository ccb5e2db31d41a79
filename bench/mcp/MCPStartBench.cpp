// Starts `kvelo --mcp` the way an AI client does and times the span from the
// process start to the complete answer of "tools/list", the first thing a
// client asks for. The goal is an answer within 100 ms of start.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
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

void BM_StartDoSeznamuNastroju(benchmark::State& state) {
    const QTemporaryDir domov;
    const QByteArray pozadavek = R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})"
                                 "\n";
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
        if (!odpoved.contains("\"rename_transcript\"")) {
            state.SkipWithError("kvelo --mcp did not answer tools/list");
            break;
        }
        server.closeWriteChannel();
        server.waitForFinished();
    }
}
BENCHMARK(BM_StartDoSeznamuNastroju)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
