// The phone takeover on a phone folder of 300 transcripts of about 1,000
// words each (a year of the phone app's calls) beside a library of 1,000.
// The watcher checks the folder every minute: over an unchanged folder that
// costs the signature alone. A pass over an unchanged folder, which a change
// of another file brings, reads only the library's listing and no phone
// file; the first listing after a start reads and fingerprints every file.

#include "core/Zapojeni.h"
#include "iphone/PrevzetiIPhone.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include "BenchmarkyVDocasnemDomove.h"
#include "KnihovnaProBench.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using namespace kvelo;

void zapis(const QString& cesta, const QByteArray& obsah) {
    QDir().mkpath(QFileInfo(cesta).absolutePath());
    QFile soubor(cesta);
    if (soubor.open(QIODevice::WriteOnly)) {
        soubor.write(obsah);
    }
}

// The phone's folder and the library, written once, and a first pass done.
struct Vzorek {
    Vzorek() {
        const QString podpora = qEnvironmentVariable("KVELO_PODPORA");
        telefon = podpora + QStringLiteral("/kontejner/Documents/iPhone");
        knihovna = qEnvironmentVariable("KVELO_KNIHOVNA");
        zaznamy = podpora + QStringLiteral("/iphone-prevzate.json");
        for (const Prepis& p : bench::knihovna(1000, knihovna)) {
            zapis(p.url, p.markdown().toUtf8());
        }
        for (Prepis p : bench::knihovna(300, telefon)) {
            p.id += QStringLiteral("-telefon");
            p.zdroj = QStringLiteral("iphone");
            const QString url = telefon + QLatin1Char('/') + QFileInfo(p.url).fileName();
            zapis(url, p.markdown().toUtf8());
            soubory.append(url);
        }
        PrevzetiIPhone::projdi(telefon, knihovna, zaznamy);
    }

    QString telefon;
    QString knihovna;
    QString zaznamy;
    QStringList soubory;
};

Vzorek& vzorek() {
    static Vzorek v;
    return v;
}

void BM_PodpisBezZmeny(benchmark::State& state) {
    const Vzorek& v = vzorek();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PrevzetiIPhone::podpis(v.telefon));
    }
}
BENCHMARK(BM_PodpisBezZmeny)->Unit(benchmark::kMillisecond);

void BM_PruchodBezZmeny(benchmark::State& state) {
    const Vzorek& v = vzorek();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PrevzetiIPhone::projdi(v.telefon, v.knihovna, v.zaznamy));
    }
}
BENCHMARK(BM_PruchodBezZmeny)->Unit(benchmark::kMillisecond);

// Every file with a new time, as after a start: each is read and
// fingerprinted again.
void BM_VypisVseho(benchmark::State& state) {
    const Vzorek& v = vzorek();
    double cas = 2000;
    for (auto _ : state) {
        state.PauseTiming();
        cas += 1;
        for (const QString& soubor : v.soubory) {
            const timespec casy[2] = {{static_cast<time_t>(cas), 0}, {static_cast<time_t>(cas), 0}};
            ::utimensat(AT_FDCWD, QFile::encodeName(soubor).constData(), casy, 0);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(PrevzetiIPhone::prectiZrcadlo(v.telefon));
    }
    state.counters["precteno"] = PrevzetiIPhone::prectenoPosledne();
}
BENCHMARK(BM_VypisVseho)->Unit(benchmark::kMillisecond);

}  // namespace

// The takeover needs only the store's part of the wiring.
int main(int argc, char** argv) {
    kvelo::zapojKnihovnu();
    kvelo::Zapojeni::oznacHotovo();
    QTemporaryDir domov;
    kvelo::bench::nastavDocasnyDomov(domov);
    QCoreApplication aplikace(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
