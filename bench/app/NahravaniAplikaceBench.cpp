// What the whole tray application costs while it records, as a user runs
// it: the built kvelo on a private X server and session bus with a status
// notifier watcher and a notification server, recording from a private sound
// server (PulseAudio, then PipeWire) with its popover closed. Two
// recordings: one started by hand with the global shortcut while nothing
// else plays, and one of a detected call, started by the detection (the mode
// that records at once) when a process with Zoom's application id records
// from the microphone and plays a tone to the output with a call's 10 ms
// latency, as a call application does all through a call; the detection goes
// on watching that call for its end while it is recorded.
// Measured is kvelo's CPU time (user and system, all its threads) over 60 s
// of the recording, from 5 s after it started, as a percentage of one core.
// Goal: under 1.5 % for both.

#include "BenchmarkyVDocasnemDomove.h"
#include "ProcesorProcesu.h"
#include "SoukromaSbernice.h"
#include "SoukromyXServer.h"
#include "SoukromyZvukovyServer.h"
#include "TestovaciServerOznameni.h"
#include "TestovaciSledovacListy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <csignal>
#include <functional>

namespace {

using namespace kvelo;
using test::SoukromyZvukovyServer;

constexpr double mereni = 60;
constexpr double usazeni = 5;

// The folders of one run of the application: settings, support folder with
// the speech models present, an empty library, the log.
struct Domov {
    QTemporaryDir koren;

    QString cesta(const char* podslozka) const { return koren.path() + QLatin1String(podslozka); }
    QString log() const { return cesta("/podpora/kvelo.log"); }

    QProcessEnvironment prostredi(const test::SoukromyXServer& x,
                                  const test::SoukromaSbernice& sbernice,
                                  const QJsonObject& nastaveni) const {
        const QString podpora = cesta("/podpora");
        QDir().mkpath(podpora + QStringLiteral("/modely"));
        QDir().mkpath(cesta("/config/kvelo"));
        QDir().mkpath(cesta("/run"));
        QFile::setPermissions(cesta("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
        QFile soubor(cesta("/config/kvelo/bench-nahravani.json"));
        if (soubor.open(QIODevice::WriteOnly)) {
            soubor.write(QJsonDocument(nastaveni).toJson());
        }
        QJsonArray modely;
        for (const char* id : {"large-v3-turbo-q5_0", "silero-v5.1.2"}) {
            const QString nazev = QString::fromLatin1(id) + QStringLiteral(".bin");
            QFile f(podpora + QStringLiteral("/modely/") + nazev);
            if (f.open(QIODevice::WriteOnly)) {
                f.write(QByteArray(1000, '\0'));
            }
            modely.append(QJsonObject{{"id", id},
                                      {"soubor", nazev},
                                      {"url", "http://127.0.0.1:9/" + nazev},
                                      {"velikost", 1000},
                                      {"sha256", QString(64, QLatin1Char('0'))}});
        }
        QProcessEnvironment p = x.prostredi(sbernice.prostredi());
        p.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.insert(QStringLiteral("HOME"), koren.path());
        p.insert(QStringLiteral("XDG_CONFIG_HOME"), cesta("/config"));
        p.insert(QStringLiteral("XDG_DATA_HOME"), cesta("/data"));
        p.insert(QStringLiteral("XDG_RUNTIME_DIR"), cesta("/run"));
        p.insert(QStringLiteral("KVELO_NASTAVENI"), QStringLiteral("bench-nahravani"));
        p.insert(QStringLiteral("KVELO_PODPORA"), podpora);
        p.insert(QStringLiteral("KVELO_KNIHOVNA"), cesta("/prepisy"));
        p.insert(QStringLiteral("KVELO_LOG"), log());
        p.insert(QStringLiteral("KVELO_TEST_MODELY"),
                 QString::fromUtf8(QJsonDocument(modely).toJson(QJsonDocument::Compact)));
        return p;
    }
};

bool vLogu(const Domov& domov, const char* text) {
    QFile f(domov.log());
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(text);
}

// Waits up to 60 s for `podminka`.
bool dockej(const std::function<bool()>& podminka) {
    QElapsedTimer cas;
    cas.start();
    while (!podminka()) {
        if (cas.elapsed() > 60000) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

enum class Spusteni { rucne, hovor };

void BM_NahravaniAplikace(benchmark::State& stav, SoukromyZvukovyServer::Druh druh,
                          Spusteni spusteni) {
    test::SoukromaSbernice sbernice;
    test::TestovaciSledovacListy sledovac{sbernice};
    test::TestovaciServerOznameni oznameni{sbernice};
    test::SoukromyXServer x;
    SoukromyZvukovyServer zvuk(druh);
    if (!sbernice.bezi() || !sledovac.bezi() || !oznameni.bezi() || !x.bezi() || !zvuk.bezi()) {
        stav.SkipWithError("bez sběrnice, sledovače lišty, X serveru nebo zvukového serveru");
        return;
    }
    zvuk.pactl({QStringLiteral("set-default-sink"), QStringLiteral("kvelo_nul")});
    zvuk.pactl({QStringLiteral("set-default-source"), QStringLiteral("kvelo_mik")});
    const QJsonObject nastaveni =
        spusteni == Spusteni::hovor ? QJsonObject{{"rezim", "automaticky"}} : QJsonObject{};
    for (auto _ : stav) {
        Domov domov;
        QProcess app;
        app.setProcessEnvironment(domov.prostredi(x, sbernice, nastaveni));
        app.start(QStringLiteral(KVELO_PROGRAM), {});
        if (!app.waitForStarted() || !dockej([&] { return vLogu(domov, "Kvelo spuštěno ("); })) {
            stav.SkipWithError("aplikace se nespustila");
            return;
        }
        // The call application: it records the microphone and plays the
        // other side with a call's short latency, so the output renders, and
        // its monitor delivers, every few milliseconds.
        QProcess hovor;
        if (spusteni == Spusteni::hovor) {
            const QString zoom = QStringLiteral("application.id=us.zoom.xos");
            zvuk.nahravej(QStringLiteral("kvelo_mik"), zoom);
            QProcessEnvironment p = zvuk.prostredi();
            p.insert(QStringLiteral("PULSE_PROP"), zoom);
            hovor.setProcessEnvironment(p);
            hovor.start(
                QStringLiteral("sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("sox -n -r 48000 -c 2 -b 16 -t raw - synth 200 sine 1000 "
                                "vol 0.5 | pacat --playback --raw --format=s16le "
                                "--rate=48000 --channels=2 --latency-msec=10 -d kvelo_nul")});
            hovor.waitForStarted();
        } else {
            x.spust(QStringLiteral("xdotool"),
                    {QStringLiteral("key"), QStringLiteral("ctrl+alt+super+r")});
        }
        if (!dockej([&] { return vLogu(domov, "Nahrávání začalo: "); })) {
            stav.SkipWithError("nahrávání nezačalo");
            return;
        }
        QThread::msleep(static_cast<unsigned long>(usazeni * 1000));
        const qint64 pid = app.processId();
        QElapsedTimer cas;
        cas.start();
        const double od = bench::procesorProcesu(pid);
        QThread::msleep(static_cast<unsigned long>(mereni * 1000));
        const double procesor = bench::procesorProcesu(pid) - od;
        const double zed = static_cast<double>(cas.nsecsElapsed()) / 1e9;
        stav.counters["cpu_procent_jadra"] = 100 * procesor / zed;
        stav.counters["cil_cpu_procent_jadra"] = 1.5;
        if (pid > 0) {
            ::kill(static_cast<pid_t>(pid), SIGTERM);
        }
        if (!app.waitForFinished(60000)) {
            app.kill();
            app.waitForFinished();
        }
        hovor.kill();
        hovor.waitForFinished();
    }
}
BENCHMARK_CAPTURE(BM_NahravaniAplikace, pulseaudio_rucne, SoukromyZvukovyServer::Druh::pulseaudio,
                  Spusteni::rucne)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_NahravaniAplikace, pulseaudio_hovor, SoukromyZvukovyServer::Druh::pulseaudio,
                  Spusteni::hovor)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_NahravaniAplikace, pipewire_rucne, SoukromyZvukovyServer::Druh::pipewire,
                  Spusteni::rucne)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_NahravaniAplikace, pipewire_hovor, SoukromyZvukovyServer::Druh::pipewire,
                  Spusteni::hovor)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::spustVDocasnemDomove(argc, argv);
}
