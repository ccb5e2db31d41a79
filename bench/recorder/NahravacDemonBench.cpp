// What a real recording costs and how well its tracks keep time: the
// recorder records two tracks for 60 s from a private sound server (a tone
// into the virtual microphone, another to the default output). Reported: the
// process's CPU time over the recording as a percentage of one core (goal:
// under 1 %); for each track its drift, how much faster or slower its audio
// grows than wall time between the 10th and the 60th second, in ms per
// minute (goal: within 20 ms), from many readings of its length (see
// OdchylkaStopy.h; the first 10 s are left out: the null input hands over
// seconds it had buffered with its first delivery, and the null output's
// monitor starts late or with a burst of what the output rendered ahead);
// and how far the end of its audio, placed by its segment's offset, lies
// behind the wall time at the stop (what was still on its way from the
// server, not drift).

#include "recorder/Nahravac.h"

#include "OdchylkaStopy.h"
#include "SoukromyZvukovyServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace kvelo;

constexpr double delkaNahravky = 60;
constexpr double prechod = 10;

double cpuSekund() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    const auto s = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return s(r.ru_utime) + s(r.ru_stime);
}

// One value of a segment file's first stream (ffprobe), e.g. "duration".
double udaj(const QString& cesta, const QString& pole) {
    QProcess p;
    p.start(
        QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
         QStringLiteral("a:0"), QStringLiteral("-show_entries"), QStringLiteral("stream=") + pole,
         QStringLiteral("-of"), QStringLiteral("default=nw=1:nk=1"), cesta});
    p.waitForFinished(30000);
    return p.readAllStandardOutput().trimmed().toDouble();
}

void BM_NahravaniNaDemonu(benchmark::State& stav) {
    test::SoukromyZvukovyServer server(test::SoukromyZvukovyServer::Druh::pulseaudio);
    if (!server.bezi()) {
        stav.SkipWithError(("soukromý zvukový server se nespustil: " + server.chyba()).toUtf8());
        return;
    }
    if (!server.pridejMikrofon(QStringLiteral("kvelo_hlas"), QStringLiteral("kvelo_mikrofon")) ||
        !server.pactl({QStringLiteral("set-default-source"), QStringLiteral("kvelo_mikrofon")}) ||
        !server.pactl({QStringLiteral("set-default-sink"), QStringLiteral("kvelo_nul")}) ||
        !server.hrajTon(QStringLiteral("kvelo_hlas"), 440, delkaNahravky + 10) ||
        !server.hrajTon(QStringLiteral("kvelo_nul"), 1000, delkaNahravky + 10)) {
        stav.SkipWithError("zvukový server nepřijal zařízení nebo tóny");
        return;
    }
    auto zvuk = std::shared_ptr<ZvukovySystem>(otevriZvukovySystem());
    double cpu = 0;
    std::map<Stopa, double> drift;
    std::map<Stopa, double> konecMs;
    for (auto _ : stav) {
        QTemporaryDir slozka;
        Nahravac rec(zvuk);
        std::mutex zamekSegmentu;
        std::vector<Segment> segmenty;
        rec.onSegment = [&](const Segment& s) {
            const std::lock_guard zamek(zamekSegmentu);
            segmenty.push_back(s);
        };
        const QDateTime zacatek = QDateTime::currentDateTime();
        QElapsedTimer hodiny;
        hodiny.start();
        const double cpu0 = cpuSekund();
        rec.start(slozka.path(), zacatek);
        // The segment files grow as the audio is written; their lengths are
        // read all through the recording on a thread of their own, whose CPU
        // is not the recorder's, while the main thread runs its event loop as
        // the application does.
        std::map<Stopa, bench::OdchylkaStopy> odchylka;
        std::atomic_bool dost{false};
        double cteni = 0;
        std::thread ctenar([&] {
            while (!dost) {
                std::this_thread::sleep_for(bench::pauzaPredCtenim());
                std::vector<Segment> kopie;
                {
                    const std::lock_guard zamek(zamekSegmentu);
                    kopie = segmenty;
                }
                std::map<Stopa, double> zvuku;
                for (const Segment& s : kopie) {
                    zvuku[s.stopa] += bench::sekundZvuku(slozka.filePath(s.soubor));
                }
                const double t = static_cast<double>(hodiny.nsecsElapsed()) / 1e9;
                for (const auto& [s, z] : zvuku) {
                    odchylka[s].pridej(t, z);
                }
            }
            cteni = bench::cpuVlakna();
        });
        QEventLoop smycka;
        QTimer::singleShot(static_cast<int>(delkaNahravky * 1000) - hodiny.elapsed(), &smycka,
                           &QEventLoop::quit);
        smycka.exec();
        dost = true;
        ctenar.join();
        rec.stop();
        const double uplynulo =
            static_cast<double>(zacatek.msecsTo(QDateTime::currentDateTime())) / 1000;
        cpu = (cpuSekund() - cpu0 - cteni) / (static_cast<double>(hodiny.elapsed()) / 1000) * 100;
        QCoreApplication::processEvents();
        for (const Segment& s : segmenty) {
            const QString cesta = slozka.filePath(s.soubor);
            drift[s.stopa] = odchylka[s.stopa].msZaMinutu(prechod, delkaNahravky).value_or(NAN);
            konecMs[s.stopa] =
                (s.offset + udaj(cesta, QStringLiteral("duration")) - uplynulo) * 1000;
        }
    }
    stav.counters["cpu_procent_jadra"] = cpu;
    stav.counters["mic_drift_ms_za_min"] = drift[Stopa::mic];
    stav.counters["system_drift_ms_za_min"] = drift[Stopa::system];
    stav.counters["mic_konec_ms"] = konecMs[Stopa::mic];
    stav.counters["system_konec_ms"] = konecMs[Stopa::system];
}
BENCHMARK(BM_NahravaniNaDemonu)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
