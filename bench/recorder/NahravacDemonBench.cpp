// What a real recording costs and how well its tracks keep time: the
// recorder records two tracks for 60 s from a private sound server (a tone
// into the virtual microphone, another to the default output). Reported: the
// process's CPU time over the recording as a percentage of one core (goal:
// under 1 %), and for each track how far the end of its audio, placed by its
// segments' offsets, lies from the wall time that passed (goal: within 20 ms
// per minute).

#include "recorder/Nahravac.h"

#include "SoukromyZvukovyServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <map>

namespace {

using namespace kvelo;

constexpr double delkaNahravky = 60;

double cpuSekund() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    const auto s = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return s(r.ru_utime) + s(r.ru_stime);
}

// Seconds of audio in a segment file (ffprobe).
double delkaSouboru(const QString& cesta) {
    QProcess p;
    p.start(QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
             QStringLiteral("format=duration"), QStringLiteral("-of"),
             QStringLiteral("default=nw=1:nk=1"), cesta});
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
    std::map<Stopa, double> odchylka;
    for (auto _ : stav) {
        QTemporaryDir slozka;
        Nahravac rec(zvuk);
        std::vector<Segment> segmenty;
        rec.onSegment = [&](const Segment& s) { segmenty.push_back(s); };
        const QDateTime zacatek = QDateTime::currentDateTime();
        QElapsedTimer hodiny;
        hodiny.start();
        const double cpu0 = cpuSekund();
        rec.start(slozka.path(), zacatek);
        while (hodiny.elapsed() < delkaNahravky * 1000) {
            QCoreApplication::processEvents();
            QThread::msleep(50);
        }
        rec.stop();
        const double uplynulo =
            static_cast<double>(zacatek.msecsTo(QDateTime::currentDateTime())) / 1000;
        cpu = (cpuSekund() - cpu0) / (static_cast<double>(hodiny.elapsed()) / 1000) * 100;
        QCoreApplication::processEvents();
        // The end of each track: its last segment's offset plus its length.
        std::map<Stopa, double> konec;
        for (const Segment& s : segmenty) {
            konec[s.stopa] = s.offset + delkaSouboru(slozka.filePath(s.soubor));
        }
        for (const auto& [stopa, k] : konec) {
            odchylka[stopa] = (k - uplynulo) / (uplynulo / 60) * 1000;
        }
    }
    stav.counters["cpu_procent_jadra"] = cpu;
    stav.counters["mic_odchylka_ms_za_min"] = odchylka[Stopa::mic];
    stav.counters["system_odchylka_ms_za_min"] = odchylka[Stopa::system];
}
BENCHMARK(BM_NahravaniNaDemonu)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
