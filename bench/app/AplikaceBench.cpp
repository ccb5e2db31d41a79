// The tray application's start and its idle memory, run as a user meets
// them: the built kvelo on a private X server and session bus with a
// status notifier watcher, a library of 1,000 transcripts of about 1,000
// words and the speech models present. Goals: from the start to the tray
// item registered with the panel under 1 s; the idle application's resident
// memory after 10 minutes under 120 MB. The idle wait is the benchmark's
// argument in seconds (60 by default, so a run stays short; 600 for the
// goal's 10 minutes, through BENCH_KLID_S=600).

#include "PrepisySchuzek.h"
#include "SoukromaSbernice.h"
#include "SoukromyXServer.h"
#include "TestovaciServerOznameni.h"
#include "TestovaciSledovacListy.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

namespace {

using namespace kvelo;

// A desktop and the folders of one application, with the library and the
// models in place.
struct Plocha {
    test::SoukromaSbernice sbernice;
    test::TestovaciSledovacListy sledovac{sbernice};
    test::TestovaciServerOznameni oznameni{sbernice};
    test::SoukromyXServer x;
    QTemporaryDir koren;

    bool pripravena() const {
        return sbernice.bezi() && sledovac.bezi() && oznameni.bezi() && x.bezi() && koren.isValid();
    }

    QProcessEnvironment prostredi() {
        const QString k = koren.path();
        const QString podpora = k + QStringLiteral("/podpora");
        const QString knihovna = k + QStringLiteral("/prepisy");
        if (!QDir(knihovna).exists()) {
            for (int i = 0; i < 1000; ++i) {
                const QString slozka = knihovna + QStringLiteral("/Projekt %1").arg(i % 20);
                QDir().mkpath(slozka);
                QFile f(slozka + QStringLiteral("/prepis-%1.md").arg(i));
                if (f.open(QIODevice::WriteOnly)) {
                    f.write(bench::prepisSchuzky(i));
                }
            }
        }
        QDir().mkpath(podpora + QStringLiteral("/modely"));
        QDir().mkpath(k + QStringLiteral("/run"));
        QFile::setPermissions(k + QStringLiteral("/run"), QFileDevice::ReadOwner |
                                                              QFileDevice::WriteOwner |
                                                              QFileDevice::ExeOwner);
        // Model files of the catalogue's sizes: present, nothing to download.
        QJsonArray seznam;
        for (const char* id : {"large-v3-turbo-q5_0", "silero-v5.1.2"}) {
            const QString soubor = QString::fromLatin1(id) + QStringLiteral(".bin");
            QFile f(podpora + QStringLiteral("/modely/") + soubor);
            if (f.open(QIODevice::WriteOnly)) {
                f.write(QByteArray(1 << 20, '\0'));
            }
            seznam.append(QJsonObject{{"id", id},
                                      {"soubor", soubor},
                                      {"url", "http://127.0.0.1:9/" + soubor},
                                      {"velikost", 1 << 20},
                                      {"sha256", QString(64, QLatin1Char('0'))}});
        }
        QProcessEnvironment p = x.prostredi(sbernice.prostredi());
        p.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.insert(QStringLiteral("HOME"), k);
        p.insert(QStringLiteral("XDG_CONFIG_HOME"), k + QStringLiteral("/config"));
        p.insert(QStringLiteral("XDG_RUNTIME_DIR"), k + QStringLiteral("/run"));
        p.insert(QStringLiteral("KVELO_NASTAVENI"), QStringLiteral("bench-lista"));
        p.insert(QStringLiteral("KVELO_PODPORA"), podpora);
        p.insert(QStringLiteral("KVELO_KNIHOVNA"), knihovna);
        p.insert(QStringLiteral("KVELO_LOG"), podpora + QStringLiteral("/kvelo.log"));
        p.insert(QStringLiteral("KVELO_TEST_MODELY"),
                 QString::fromUtf8(QJsonDocument(seznam).toJson(QJsonDocument::Compact)));
        return p;
    }
};

// The one desktop of the run; none, with the benchmark marked, when a part
// of it does not start.
Plocha* plocha(benchmark::State& state) {
    static Plocha p;
    if (!p.pripravena()) {
        state.SkipWithError("bez sběrnice, sledovače lišty nebo X serveru");
        return nullptr;
    }
    return &p;
}

void ukonci(QProcess& app) {
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    if (!app.waitForFinished(30000)) {
        app.kill();
        app.waitForFinished(10000);
    }
}

// Resident memory of a process in MB.
double rss(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& r : f.readAll().split('\n')) {
        if (r.startsWith("VmRSS:")) {
            return r.mid(6).trimmed().split(' ')[0].toDouble() / 1024;
        }
    }
    return 0;
}

void BM_StartDoListy(benchmark::State& state) {
    Plocha* p = plocha(state);
    if (!p) {
        return;
    }
    Plocha& d = *p;
    const QProcessEnvironment prostredi = d.prostredi();
    for (auto _ : state) {
        const qsizetype pred = d.sledovac.polozky().size();
        QProcess app;
        app.setProcessEnvironment(prostredi);
        QElapsedTimer cas;
        cas.start();
        app.start(QStringLiteral(KVELO_PROGRAM), {});
        while (d.sledovac.polozky().size() == pred && cas.elapsed() < 30000) {
            QThread::usleep(500);
        }
        const double sekundy = static_cast<double>(cas.nsecsElapsed()) / 1e9;
        state.SetIterationTime(sekundy);
        state.PauseTiming();
        ukonci(app);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartDoListy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PametVKlidu(benchmark::State& state) {
    Plocha* p = plocha(state);
    if (!p) {
        return;
    }
    Plocha& d = *p;
    const QProcessEnvironment prostredi = d.prostredi();
    for (auto _ : state) {
        QProcess app;
        app.setProcessEnvironment(prostredi);
        app.start(QStringLiteral(KVELO_PROGRAM), {});
        app.waitForStarted();
        // BENCH_KLID_S stands in for the argument, so the goal's 600 s can
        // be run by hand without holding up every run.
        const unsigned long klid =
            qEnvironmentVariableIsSet("BENCH_KLID_S")
                ? static_cast<unsigned long>(qEnvironmentVariableIntValue("BENCH_KLID_S"))
                : static_cast<unsigned long>(state.range(0));
        QThread::sleep(klid);
        state.counters["RSS_MB"] = rss(app.processId());
        ukonci(app);
    }
}
BENCHMARK(BM_PametVKlidu)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
