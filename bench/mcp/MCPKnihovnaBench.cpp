// Times the tools on generated libraries of 1,000 and 10,000 transcripts of
// about 1,000 words (40 paragraphs) in 20 projects, as one tool call of a
// running server sees them: the library checked on disk, the project list
// read, every transcript looked at. The goals for 10,000 transcripts:
// list_transcripts and list_projects under 150 ms, a search under 250 ms for
// a rare and a common word alike, get_transcript under 50 ms,
// assign_project and rename_transcript under 300 ms, the server under 100 MB
// at any point and back near its idle size after the answer. The library of
// two ("2") holds one transcript of 50 MB: there the peak goal is 100 MB plus
// twice that transcript. The benchmarks named NovyServer time the first call
// of a new server that finds the index an earlier one left; those named
// Duverny do so with a confidential project in the project list (named in
// other letter case than its folder), whose files a symbolic link and a hard
// link from visible projects lead to. The transcripts span three years, so
// that their local dates lie on both sides of many changes of summer time.

#include "core/Cesty.h"
#include "koren/Zapoj.h"
#include "mcp/MCPIndex.h"
#include "mcp/MCPNastroje.h"
#include "store/Prepis.h"

#include "CasProcesoru.h"
#include "PrepisySchuzek.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

namespace {

using namespace kvelo;

// Three years over 10,000 transcripts.
constexpr qint64 odstup = 3LL * 365 * 86400 / 10000;

QByteArray prepis(int i) {
    return bench::prepisSchuzky(i, odstup);
}

// The confidential project, by its folder; the project list names it in
// capitals.
constexpr int duvernyProjekt = 3;

constexpr int obrovskyPrepis = 2;

// A transcript of 50 MB: the usual one with its paragraphs repeated.
QByteArray obrovsky() {
    QByteArray md = prepis(1);
    const qsizetype telo = md.indexOf("\n**[");
    const QByteArray odstavce = md.mid(telo);
    while (md.size() < (50 << 20)) {
        md += odstavce;
    }
    return md;
}

// One library per size, generated once and kept for the whole run.
const QString& knihovna(int pocet) {
    static QTemporaryDir koren;
    static std::map<int, QString> hotove;
    auto& cesta = hotove[pocet];
    if (cesta.isEmpty()) {
        cesta = koren.path() + QStringLiteral("/knihovna-%1").arg(pocet);
        for (int i = 0; i < pocet; ++i) {
            const QString slozka = cesta + QStringLiteral("/Projekt %1").arg(i % 20);
            QDir().mkpath(slozka);
            QFile f(slozka + QStringLiteral("/prepis-%1.md").arg(i));
            if (f.open(QIODevice::WriteOnly)) {
                f.write(pocet == obrovskyPrepis && i == 1 ? obrovsky() : prepis(i));
            }
        }
        if (pocet > 20) {
            const auto vProjektu = [&](int projekt, const QString& jmeno) {
                return QFile::encodeName(cesta + QStringLiteral("/Projekt %1/").arg(projekt) +
                                         jmeno);
            };
            const QString prvni = QStringLiteral("prepis-%1.md").arg(duvernyProjekt);
            const QString druhy = QStringLiteral("prepis-%1.md").arg(duvernyProjekt + 20);
            ::symlink(vProjektu(duvernyProjekt, prvni).constData(),
                      vProjektu(1, QStringLiteral("odkaz.md")).constData());
            ::link(vProjektu(duvernyProjekt, druhy).constData(),
                   vProjektu(2, QStringLiteral("kopie.md")).constData());
        }
        // A server reads again at its next call a file changed within the
        // last tenth of a second; a library in use was not all written in
        // that moment.
        QThread::msleep(200);
    }
    return cesta;
}

// A line of /proc/self/status in MB.
double pamet(const char* klic) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& r : f.readAll().split('\n')) {
        if (r.startsWith(klic)) {
            return r.mid(static_cast<qsizetype>(std::strlen(klic)))
                       .trimmed()
                       .split(' ')[0]
                       .toDouble() /
                   1024;
        }
    }
    return 0;
}

// Starts the peak resident size afresh, so that each benchmark reports its
// own.
void zacniSpicku() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) {
        f.write("5");
    }
}

// The arguments of the n-th call: a writing tool alternates between two
// targets, so that every call changes the library.
using Argumenty = std::function<QJsonObject(qint64)>;

// A server started a moment before: every call is the first of a process
// that finds the index an earlier server left in the support folder.
bool novyServer = false;

void nastrojVolani(benchmark::State& state, const char* jmeno, const Argumenty& argumentyVolani) {
    const QJsonObject argumenty = argumentyVolani(0);
    const int pocet = static_cast<int>(state.range(0));
    ::setenv("KVELO_KNIHOVNA", QFile::encodeName(knihovna(pocet)).constData(), 1);
    MCPNastroj akce;
    for (const MCPNastroj& n : MCPNastroje::vsechny()) {
        if (n.jmeno == QLatin1String(jmeno)) {
            akce = n;
        }
    }
    // The first call also fills the header cache, as a server's first call
    // after the application last saw the library would.
    MCPSber prvni;
    const QString odpoved = akce.akce(MCPArgumenty(argumenty), prvni);
    // KVELO_MCP_BENCH_ODPOVEDI keeps the answers in that folder, with the
    // library's temporary path taken out, to compare two builds' answers.
    if (const char* slozka = std::getenv("KVELO_MCP_BENCH_ODPOVEDI")) {
        QFile f(QFile::decodeName(slozka) + QLatin1Char('/') + QLatin1String(jmeno) +
                QLatin1Char('-') + QString::number(pocet) + QLatin1Char('-') +
                argumenty.keys().join(QLatin1Char('_')) + QStringLiteral(".txt"));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(QString(odpoved).replace(knihovna(pocet), QStringLiteral("KNIHOVNA")).toUtf8());
        }
    }
    MCPIndex::uloz();
    const double predtim = pamet("VmRSS:");
    zacniSpicku();
    const double cpuPred = casProcesoru(RUSAGE_SELF);
    qint64 n = 0;
    for (auto _ : state) {
        if (novyServer) {
            MCPIndex::zapomen();
        }
        MCPSber sber;
        benchmark::DoNotOptimize(akce.akce(MCPArgumenty(argumentyVolani(++n)), sber));
    }
    // The processor time of all threads per call: on a machine busy with
    // other work the wall time says little about the machine when idle.
    state.counters["cpu_vsech_vlaken_ms"] =
        (casProcesoru(RUSAGE_SELF) - cpuPred) * 1000 / static_cast<double>(state.iterations());
    state.counters["prepisu"] = pocet;
    state.counters["rss_pred_MB"] = predtim;
    state.counters["rss_spicka_MB"] = pamet("VmHWM:");
    state.counters["rss_po_MB"] = pamet("VmRSS:");
}

void nastroj(benchmark::State& state, const char* jmeno, const QJsonObject& argumenty) {
    nastrojVolani(state, jmeno, [argumenty](qint64) { return argumenty; });
}

void BM_ListTranscripts(benchmark::State& state) {
    nastroj(state, "list_transcripts", {});
}
void BM_ListTranscriptsSeSlovy(benchmark::State& state) {
    nastroj(state, "list_transcripts", {{"query", "zarizeni smlouvy"}, {"limit", 500}});
}
void BM_SearchTranscriptsVzacnaFraze(benchmark::State& state) {
    nastroj(state, "search_transcripts", {{"query", "poslu nabidku"}});
}
void BM_SearchTranscriptsCasteSlovo(benchmark::State& state) {
    nastroj(state, "search_transcripts", {{"query", "cena"}, {"limit", 200}});
}

void BM_ListProjects(benchmark::State& state) {
    nastroj(state, "list_projects", {});
}
// The first transcript of the library, found by its id.
void BM_GetTranscript(benchmark::State& state) {
    nastroj(state, "get_transcript", {{"id", "20240101-090000"}});
}
void BM_AssignProject(benchmark::State& state) {
    nastrojVolani(state, "assign_project", [](qint64 n) {
        return QJsonObject{{"id", "20240101-090000"},
                           {"project", QStringLiteral("Projekt %1").arg((n + 1) % 2)}};
    });
}
void BM_RenameTranscript(benchmark::State& state) {
    nastrojVolani(state, "rename_transcript", [](qint64 n) {
        return QJsonObject{{"id", "20240101-090000"},
                           {"title", QStringLiteral("Porada o rozpočtu %1").arg(n % 2)}};
    });
}

template <void (*Nastroj)(benchmark::State&)>
void BM_NovyServer(benchmark::State& state) {
    novyServer = true;
    Nastroj(state);
    novyServer = false;
}

// With the confidential project marked in the project list for the run.
template <void (*Nastroj)(benchmark::State&)>
void BM_Duverny(benchmark::State& state) {
    QFile seznam(Cesty::projektyJSON());
    QDir().mkpath(Cesty::podpora());
    if (seznam.open(QIODevice::WriteOnly)) {
        seznam.write(QStringLiteral(R"([{"nazev":"PROJEKT %1","barva":"#aa0000","duverny":true}])")
                         .arg(duvernyProjekt)
                         .toUtf8());
        seznam.close();
    }
    Nastroj(state);
    seznam.remove();
}

BENCHMARK(BM_ListTranscripts)
    ->Arg(obrovskyPrepis)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListProjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetTranscript)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssignProject)
    ->Arg(obrovskyPrepis)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenameTranscript)
    ->Arg(obrovskyPrepis)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListTranscriptsSeSlovy)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTranscriptsVzacnaFraze)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTranscriptsCasteSlovo)
    ->Arg(obrovskyPrepis)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NovyServer<BM_ListTranscripts>)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NovyServer<BM_GetTranscript>)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NovyServer<BM_SearchTranscriptsCasteSlovo>)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NovyServer<BM_RenameTranscript>)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Duverny<BM_NovyServer<BM_ListTranscripts>>)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Duverny<BM_NovyServer<BM_SearchTranscriptsCasteSlovo>>)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Duverny<BM_NovyServer<BM_RenameTranscript>>)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    kvelo::zapoj();
    // The folders must be redirected before anything reads them.
    QTemporaryDir domov;
    for (const auto& [promenna, slozka] :
         {std::pair{"HOME", "/home"}, std::pair{"KVELO_PODPORA", "/podpora"},
          std::pair{"XDG_CONFIG_HOME", "/config"}, std::pair{"XDG_STATE_HOME", "/state"}}) {
        ::setenv(promenna, QFile::encodeName(domov.path() + QLatin1String(slozka)).constData(), 1);
    }
    ::setenv("KVELO_NASTAVENI", "com.kvelo.mac.test.bench", 1);
    ::setenv("KVELO_LOG", QFile::encodeName(domov.path() + "/kvelo.log").constData(), 1);
    QCoreApplication aplikace(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
