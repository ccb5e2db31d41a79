// What recording costs the recorder's own code: two 48 kHz tracks, a mono
// microphone and the computer's sound in stereo, fed in 10 ms buffers with
// their host times through the tracks (a handover between two sources
// included) into real segment files, as capture delivers them. The goal is
// under 0.5 % of one core, that is an hour of audio in under 18 s, with no
// allocation per buffer once a recording runs.

#include "recorder/NahravacStopa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchmarkyVDocasnemDomove.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> gAlokaci{0};

}  // namespace

void* operator new(std::size_t velikost) {
    gAlokaci.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(velikost == 0 ? 1 : velikost)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace kvelo;

constexpr int snimkuBufferu = 480;  // 10 ms at 48 kHz
constexpr int bufferuZaMinutu = 6000;

// Speech-like content on the microphone (a tone that comes and goes), and
// digital silence alternating with sound on the computer's side, as in a
// call where one side listens.
BufferPcm buffer(const FormatZvuku& format, float amplituda) {
    BufferPcm b = *BufferPcm::novy(format, snimkuBufferu);
    b.nastavDelku(snimkuBufferu);
    for (std::size_t i = 0; i < b.bloky().size(); ++i) {
        float* z = b.plovouci(i);
        const int n = snimkuBufferu * format.kanalyBloku();
        for (int k = 0; k < n; ++k) {
            z[k] = amplituda * std::sin(0.06f * static_cast<float>(k));
        }
    }
    return b;
}

struct Nahravka {
    QTemporaryDir slozka;
    std::shared_ptr<NahravacStopa> mic;
    std::shared_ptr<NahravacStopa> system;
    int zdrojMic = 0;
    int zdrojSystem = 0;

    Nahravka() {
        const auto stopa = [this](Stopa s) {
            return NahravacStopa::create(s, slozka.path(), QDateTime::currentDateTime(),
                                         {[](const Segment&) {}, {}, {}, {}});
        };
        mic = stopa(Stopa::mic);
        system = stopa(Stopa::system);
        zdrojMic = mic->novyZdroj();
        zdrojSystem = system->novyZdroj();
    }
};

// One minute of both tracks per iteration, an hour in all; the reported
// time per iteration times 60 is the cost of an hour.
void BM_DveStopyNaDisk(benchmark::State& stav) {
    Nahravka n;
    const FormatZvuku mono{48000, 1, DruhVzorku::float32, false};
    const FormatZvuku stereo{48000, 2, DruhVzorku::float32, true};
    const BufferPcm hlas = buffer(mono, 0.1f);
    const BufferPcm ticho = buffer(mono, 0.0f);
    const BufferPcm zvuk = buffer(stereo, 0.2f);
    const BufferPcm digitalniTicho = buffer(stereo, 0.0f);
    HostCas host = NahravacCas::ted();
    const HostCas krok = NahravacCas::host(0.01);
    long long buffery = 0;
    long long alokaci = 0;
    bool predano = false;
    for (auto _ : stav) {
        for (int i = 0; i < bufferuZaMinutu; ++i) {
            const double ted = nahravacUptime();
            const bool mluvi = (i / 300) % 2 == 0;  // 3 s on, 3 s off
            n.mic->prijmi(mluvi ? hlas : ticho, host, n.zdrojMic, ted);
            n.system->prijmi(mluvi ? digitalniTicho : zvuk, host, n.zdrojSystem, ted);
            host += krok;
        }
        buffery += 2 * bufferuZaMinutu;
        // Half way through the first minute's worth the microphone moves to
        // a new source: the handover and its running out are part of the
        // measured path. Allocations are counted from the second minute on.
        if (!predano) {
            predano = true;
            n.zdrojMic = n.mic->novyZdroj();
            n.mic->prijmi(hlas, host - krok, n.zdrojMic, nahravacUptime());
            n.mic->vyprsDobihani(0.0, nahravacUptime());
            gAlokaci.store(0);
            buffery = 0;
        }
    }
    alokaci = gAlokaci.load();
    stav.counters["alokaci_na_buffer"] =
        benchmark::Counter(buffery > 0 ? static_cast<double>(alokaci) / buffery : 0);
    stav.counters["sekund_zvuku_za_s"] = benchmark::Counter(
        60.0 * static_cast<double>(stav.iterations()), benchmark::Counter::kIsRate);
    n.mic->zavri();
    n.system->zavri();
}
BENCHMARK(BM_DveStopyNaDisk)->Iterations(61)->Unit(benchmark::kMillisecond);

// The hop from a capture thread to a track's write queue, which the real
// capture callbacks take: the queueing and the reception together.
void BM_ZaradNaFrontu(benchmark::State& stav) {
    Nahravka n;
    const FormatZvuku mono{48000, 1, DruhVzorku::float32, false};
    const BufferPcm hlas = buffer(mono, 0.1f);
    HostCas host = NahravacCas::ted();
    const HostCas krok = NahravacCas::host(0.01);
    gAlokaci.store(0);
    for (auto _ : stav) {
        for (int i = 0; i < bufferuZaMinutu; ++i) {
            n.mic->zarad(BufferPcm(hlas), host, n.zdrojMic);
            host += krok;
        }
        n.mic->dopis();
    }
    stav.counters["alokaci_na_buffer"] =
        benchmark::Counter(static_cast<double>(gAlokaci.load()) /
                           (static_cast<double>(stav.iterations()) * bufferuZaMinutu));
    stav.counters["sekund_zvuku_za_s"] = benchmark::Counter(
        60.0 * static_cast<double>(stav.iterations()), benchmark::Counter::kIsRate);
    n.mic->zavri();
}
BENCHMARK(BM_ZaradNaFrontu)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return kvelo::bench::spustVDocasnemDomove(argc, argv);
}
