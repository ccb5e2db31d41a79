// What a model download costs: the transfer of a 200 MB file from the
// loopback server through the range download, beside curl fetching the same
// file from the same server in the same run; and the SHA-256 of a file of
// the speech model's size (574,041,195 bytes), beside sha256sum.
#include "ServerModelu.h"
#include "models/SpravceModelu.h"
#include "models/UsekStahovani.h"
#include "models/Zruseni.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kvelo;

constexpr qint64 velikostStahovani = 200'000'000;
constexpr qint64 velikostModelu = 574'041'195;

struct Prostredi {
    QTemporaryDir slozka;
    std::unique_ptr<test::ServerModelu> server;

    Prostredi() {
        // Real models are incompressible; random bytes are too.
        test::vytvorSoubor(slozka.path() + "/stahovani.bin", velikostStahovani);
        test::vytvorSoubor(slozka.path() + "/model.bin", velikostModelu, 7);
        server = std::make_unique<test::ServerModelu>(slozka.path());
    }
};

Prostredi& prostredi() {
    static Prostredi jedno;
    return jedno;
}

void Stahovani_UsekStahovani(benchmark::State& stav) {
    Prostredi& p = prostredi();
    const QString cil = p.slozka.path() + "/cil.part";
    Zruseni zruseni;
    for (auto _ : stav) {
        QFile::remove(cil);
        UsekStahovani usek(p.server->url("stahovani.bin"), cil, velikostStahovani, [](qint64) {});
        benchmark::DoNotOptimize(usek.spust(KonfiguraceSite{}, zruseni));
    }
    stav.SetBytesProcessed(stav.iterations() * velikostStahovani);
}
BENCHMARK(Stahovani_UsekStahovani)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void Stahovani_curl(benchmark::State& stav) {
    Prostredi& p = prostredi();
    const QString cil = p.slozka.path() + "/cil-curl";
    for (auto _ : stav) {
        QFile::remove(cil);
        QProcess curl;
        curl.start("curl", {"-s", "-f", "-H", "Accept-Encoding: identity", "-o", cil,
                            p.server->url("stahovani.bin").toString()});
        curl.waitForFinished(-1);
        if (curl.exitCode() != 0) {
            stav.SkipWithError("curl failed");
            break;
        }
    }
    stav.SetBytesProcessed(stav.iterations() * velikostStahovani);
}
BENCHMARK(Stahovani_curl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void Overeni_sha256(benchmark::State& stav) {
    Prostredi& p = prostredi();
    for (auto _ : stav) {
        benchmark::DoNotOptimize(SpravceModelu::sha256(p.slozka.path() + "/model.bin"));
    }
    stav.SetBytesProcessed(stav.iterations() * velikostModelu);
}
BENCHMARK(Overeni_sha256)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void Overeni_sha256sum(benchmark::State& stav) {
    Prostredi& p = prostredi();
    for (auto _ : stav) {
        QProcess program;
        program.start("sha256sum", {p.slozka.path() + "/model.bin"});
        program.waitForFinished(-1);
    }
    stav.SetBytesProcessed(stav.iterations() * velikostModelu);
}
BENCHMARK(Overeni_sha256sum)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
