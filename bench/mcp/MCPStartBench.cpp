// Starts `kvelo --mcp` the way an AI client does and times the span from the
// process start to the complete answer of "initialize", the first thing a
// client asks for. The goal is an answer within 30 ms of start on an idle
// machine. Beside it: the server's processor time for the whole run (start,
// the answer and its exit) and the shared libraries it has loaded when it
// answers, since at start-up the dynamic loader is most of the work.
//
// The benchmarks named PrvniVolani start a new server on a library of 10,000
// transcripts of about 1,000 words in 20 projects, with the index an earlier
// server left in the support folder, as every AI client session does: after
// "initialize", they time its first tool call, a listing (goal 150 ms) and a
// search for a common word (goal 250 ms), and give the server's peak
// resident size (goal under 100 MB). Those named Duverny do the same with
// one confidential project (with a diacritic in its name) in the project
// list, a symbolic link and a hard link from visible projects to its files,
// and add a rename (goal 300 ms): the first answer must not wait for the
// confidentiality checks more than for the library itself.

#include "CasProcesoru.h"
#include "KnihovnaProBench.h"
#include "ProcesorProcesu.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>
#include <algorithm>
#include <functional>

namespace {

using namespace kvelo;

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

const QByteArray inicializace =
    R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":)"
    R"("2025-06-18","capabilities":{},"clientInfo":{"name":"bench","version":"1"}}})"
    "\n";

// Sends one line and waits for the whole line of the answer.
QByteArray odpovedNa(QProcess& server, const QByteArray& radek) {
    server.write(radek);
    QByteArray odpoved;
    while (!odpoved.endsWith('\n') && server.waitForReadyRead(30000)) {
        odpoved += server.readAllStandardOutput();
    }
    return odpoved;
}

// A line of /proc/<pid>/status in MB.
double pametProcesu(qint64 pid, const char* klic) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& r : f.readAll().split('\n')) {
        if (r.startsWith(klic)) {
            return r.mid(static_cast<qsizetype>(qstrlen(klic))).trimmed().split(' ')[0].toDouble() /
                   1024;
        }
    }
    return 0;
}

QByteArray volani(const char* nastroj, const char* argumenty) {
    return QByteArray(R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":")") +
           nastroj + R"(","arguments":)" + argumenty + "}}\n";
}

const QString duvernyProjekt = QStringLiteral("Účetnictví");

// The transcript the renames change: the oldest of a visible project.
QString prejmenovavany;
// How many transcripts AI may see with the confidential project on.
qsizetype viditelnychSDuvernym = 0;

// Writes the project list: every project of the library, the one above
// confidential when `duverny`.
void zapisProjekty(const QTemporaryDir& domov, bool duverny) {
    QJsonArray seznam;
    for (const QString& nazev : bench::projekty) {
        seznam.append(QJsonObject{{"nazev", nazev},
                                  {"barva", "#336699"},
                                  {"duverny", duverny && nazev == duvernyProjekt}});
    }
    QDir().mkpath(domov.path() + QStringLiteral("/podpora"));
    QFile f(domov.path() + QStringLiteral("/podpora/projekty.json"));
    if (f.open(QIODevice::WriteOnly)) {
        f.write(QJsonDocument(seznam).toJson());
    }
}

// The home of a library of 10,000 transcripts whose index a server that
// listed it left in the support folder; made once for the whole run. Two
// files of visible projects lead into the confidential one: a symbolic link
// and a hard link.
const QTemporaryDir& domovSKnihovnou() {
    static QTemporaryDir domov;
    static bool hotovo = false;
    if (!hotovo) {
        hotovo = true;
        const QString koren = domov.path() + QStringLiteral("/knihovna");
        const QList<Prepis> prepisy = bench::knihovna(10000, koren);
        QStringList duverne;
        for (const Prepis& p : prepisy) {
            QDir().mkpath(QFileInfo(p.url).absolutePath());
            QFile soubor(p.url);
            if (soubor.open(QIODevice::WriteOnly)) {
                soubor.write(p.markdown().toUtf8());
            }
            if (p.projekt == duvernyProjekt) {
                duverne.append(p.url);
            } else {
                prejmenovavany = p.id;
            }
        }
        QFile::link(duverne.first(), koren + QStringLiteral("/Obchod/odkaz.md"));
        ::link(QFile::encodeName(duverne.last()).constData(),
               QFile::encodeName(koren + QStringLiteral("/Výroba/tvrdy-odkaz.md")).constData());
        viditelnychSDuvernym = prepisy.size() - duverne.size();
        zapisProjekty(domov, false);
        // A server reads again a file changed within the last tenth of a
        // second; a library in use was not all written in that moment.
        QThread::msleep(200);
        QProcess server;
        server.setProcessEnvironment(prostredi(domov));
        server.start(QStringLiteral(KVELO_PROGRAM), {QStringLiteral("--mcp")});
        odpovedNa(server, inicializace);
        odpovedNa(server, volani("list_transcripts", "{}"));
        server.closeWriteChannel();
        server.waitForFinished(60000);
    }
    return domov;
}

// `pozadavek` gives the call of each new server.
void prvniVolani(benchmark::State& state, const std::function<QByteArray()>& pozadavek,
                 bool duverny = false) {
    const QTemporaryDir& domov = domovSKnihovnou();
    zapisProjekty(domov, duverny);
    // A listing names the transcripts AI may see: the library with the two
    // links, less the confidential project's files and the links into it.
    const QByteArray celeKnihovny =
        QByteArray::number(duverny ? viditelnychSDuvernym : 10002) + " transcripts";
    double spicka = 0;
    double cpu = 0;
    for (auto _ : state) {
        QProcess server;
        server.setProcessEnvironment(prostredi(domov));
        server.start(QStringLiteral(KVELO_PROGRAM), {QStringLiteral("--mcp")});
        if (!odpovedNa(server, inicializace).contains("\"serverInfo\"")) {
            state.SkipWithError("kvelo --mcp did not answer initialize");
            break;
        }
        server.write(R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
                     "\n");
        const double cpuPred = 1000 * bench::procesorProcesu(server.processId());
        QElapsedTimer stopky;
        stopky.start();
        const QByteArray odpoved = odpovedNa(server, pozadavek());
        state.SetIterationTime(static_cast<double>(stopky.nsecsElapsed()) / 1e9);
        cpu += 1000 * bench::procesorProcesu(server.processId()) - cpuPred;
        spicka = std::max(spicka, pametProcesu(server.processId(), "VmHWM:"));
        server.closeWriteChannel();
        server.waitForFinished(60000);
        if (!odpoved.contains(celeKnihovny) && !odpoved.contains(" matches in ") &&
            !odpoved.contains("Renamed ")) {
            state.SkipWithError("the first call did not answer from the whole library");
            break;
        }
    }
    state.counters["spicka_serveru_MB"] = spicka;
    // On a machine busy with other work the wall time says little about the
    // machine when idle.
    state.counters["cpu_serveru_ms"] = cpu / static_cast<double>(state.iterations());
}

std::function<QByteArray()> stale(const char* nastroj, const char* argumenty) {
    return [pozadavek = volani(nastroj, argumenty)] { return pozadavek; };
}

void BM_PrvniVolaniListTranscripts(benchmark::State& state) {
    prvniVolani(state, stale("list_transcripts", "{}"));
    state.counters["cil_ms"] = 150;
}
void BM_PrvniVolaniSearchTranscripts(benchmark::State& state) {
    prvniVolani(state, stale("search_transcripts", R"({"query":"smlouva"})"));
    state.counters["cil_ms"] = 250;
}

void BM_DuvernyPrvniVolaniListTranscripts(benchmark::State& state) {
    prvniVolani(state, stale("list_transcripts", "{}"), true);
    state.counters["cil_ms"] = 150;
}
void BM_DuvernyPrvniVolaniSearchTranscripts(benchmark::State& state) {
    prvniVolani(state, stale("search_transcripts", R"({"query":"smlouva"})"), true);
    state.counters["cil_ms"] = 250;
}
// Each rename changes the title, so that every server writes the file.
void BM_DuvernyPrvniVolaniRenameTranscript(benchmark::State& state) {
    domovSKnihovnou();
    int n = 0;
    prvniVolani(
        state,
        [&n] {
            const QByteArray argumenty = R"({"id":")" + prejmenovavany.toUtf8() +
                                         R"(","title":"Porada o rozpočtu )" +
                                         QByteArray::number(++n) + R"("})";
            return volani("rename_transcript", argumenty.constData());
        },
        true);
    state.counters["cil_ms"] = 300;
}

void BM_StartDoInicializace(benchmark::State& state) {
    const QTemporaryDir domov;
    const QByteArray& pozadavek = inicializace;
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
BENCHMARK(BM_PrvniVolaniListTranscripts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_PrvniVolaniSearchTranscripts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_DuvernyPrvniVolaniListTranscripts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_DuvernyPrvniVolaniSearchTranscripts)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_DuvernyPrvniVolaniRenameTranscript)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
