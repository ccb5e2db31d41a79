// The tray application's start and its idle memory, run as a user meets
// them: the built kvelo on a private X server, session bus with a status
// notifier watcher and sound server, a library of 1,000 transcripts of
// about 1,000 words and the speech models present. Goals: from the start to the tray
// item registered with the panel under 1 s; the idle application's resident
// memory after 10 minutes under 120 MB. The idle wait is the benchmark's
// argument in seconds (60 by default, so a run stays short; 600 for the
// goal's 10 minutes, through BENCH_KLID_S=600). Beside them, the memory with
// a library of 10,000 transcripts, in the tray and with the library window
// open, and the start with that library: how long the main thread is held
// up, how soon a click on the item shows the popover, what the start reads,
// and the idle memory after it.

#include "KnihovnaProBench.h"
#include "NedokonceneNahravky.h"
#include "PrepisySchuzek.h"
#include "ProcesorProcesu.h"
#include "SoukromaSbernice.h"
#include "SoukromyXServer.h"
#include "SoukromyZvukovyServer.h"
#include "SpiciProcesy.h"
#include "TestovaciServerOznameni.h"
#include "TestovaciSledovacListy.h"

#include <benchmark/benchmark.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {

using namespace kvelo;

// A desktop and the folders of one application, with the library and the
// models in place.
struct Plocha {
    // Writes the library's transcripts into the folder given, and what
    // the support folder holds besides the models into that folder.
    explicit Plocha(std::function<void(const QString&)> naplnKnihovnu,
                    std::function<void(const QString&)> naplnPodporu = {})
        : naplnKnihovnu_(std::move(naplnKnihovnu)), naplnPodporu_(std::move(naplnPodporu)) {}

    test::SoukromaSbernice sbernice;
    test::TestovaciSledovacListy sledovac{sbernice};
    test::TestovaciServerOznameni oznameni{sbernice};
    test::SoukromyXServer x;
    // A desktop's sound server, with a null microphone and output: without
    // one the start finds no microphone and opens the permission window,
    // which a user's start never does.
    test::SoukromyZvukovyServer zvuk{test::SoukromyZvukovyServer::Druh::pulseaudio};
    QTemporaryDir koren;

    bool pripravena() const {
        return sbernice.bezi() && sledovac.bezi() && oznameni.bezi() && x.bezi() && zvuk.bezi() &&
               koren.isValid();
    }

    QProcessEnvironment prostredi() {
        const QString k = koren.path();
        const QString podpora = k + QStringLiteral("/podpora");
        const QString knihovna = k + QStringLiteral("/prepisy");
        if (!QDir(knihovna).exists()) {
            naplnKnihovnu_(knihovna);
        }
        if (!QDir(podpora).exists() && naplnPodporu_) {
            naplnPodporu_(podpora);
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
        p.insert(QStringLiteral("PULSE_SERVER"), zvuk.adresa());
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

private:
    std::function<void(const QString&)> naplnKnihovnu_;
    std::function<void(const QString&)> naplnPodporu_;
};

Plocha* pripravena(Plocha& p, benchmark::State& state) {
    if (!p.pripravena()) {
        state.SkipWithError("bez sběrnice, sledovače lišty, X serveru nebo zvukového serveru");
        return nullptr;
    }
    return &p;
}

// 1,000 meeting transcripts in 20 projects.
void zapisSchuzky(const QString& knihovna) {
    for (int i = 0; i < 1000; ++i) {
        const QString slozka = knihovna + QStringLiteral("/Projekt %1").arg(i % 20);
        QDir().mkpath(slozka);
        QFile f(slozka + QStringLiteral("/prepis-%1.md").arg(i));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(bench::prepisSchuzky(i));
        }
    }
}

// The desktop of the start and idle benchmarks, with 1,000 meeting
// transcripts in 20 projects; none, with the benchmark marked, when a part
// of it does not start.
Plocha* plocha(benchmark::State& state) {
    static Plocha p(zapisSchuzky);
    return pripravena(p, state);
}

// The desktop of the memory benchmark: 10,000 transcripts of about 1,000
// varied words in 20 projects over three years.
Plocha* plochaVelka(benchmark::State& state) {
    static Plocha p([](const QString& knihovna) { bench::zapisKnihovnu(10000, knihovna); });
    return pripravena(p, state);
}

void ukonci(QProcess& app) {
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    if (!app.waitForFinished(30000)) {
        app.kill();
        app.waitForFinished(10000);
    }
}

// A line of a process's memory status in MB: "VmRSS" for the resident
// memory, "RssAnon" for its anonymous part.
double pamet(qint64 pid, const QByteArray& polozka = "VmRSS") {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& r : f.readAll().split('\n')) {
        if (r.startsWith(polozka + ':')) {
            return r.mid(polozka.size() + 1).trimmed().split(' ')[0].toDouble() / 1024;
        }
    }
    return 0;
}

// Runs `krok` again and again until the resident memory has stayed within
// 1 MB for 5 s (the library read and the window drawn), at most 3 minutes,
// or until `krok` returns false; the last figure.
double dokudSeUstaluje(qint64 pid, const std::function<bool()>& krok) {
    QElapsedTimer cas;
    cas.start();
    double posledni = pamet(pid);
    QElapsedTimer klid;
    klid.start();
    while (klid.elapsed() < 5000 && cas.elapsed() < 180000 && krok()) {
        const double ted = pamet(pid);
        if (std::abs(ted - posledni) > 1) {
            posledni = ted;
            klid.restart();
        }
    }
    return posledni;
}

double ustalenaPamet(qint64 pid) {
    return dokudSeUstaluje(pid, [] {
        QThread::msleep(250);
        return true;
    });
}

// Starts the application and waits until its tray item is registered with
// the panel, at most 30 s; the seconds it took.
double spustDoListy(Plocha& d, QProcess& app, const QProcessEnvironment& prostredi) {
    const qsizetype pred = d.sledovac.polozky().size();
    app.setProcessEnvironment(prostredi);
    QElapsedTimer cas;
    cas.start();
    app.start(QStringLiteral(KVELO_PROGRAM), {});
    while (d.sledovac.polozky().size() == pred && cas.elapsed() < 30000) {
        QThread::usleep(500);
    }
    return static_cast<double>(cas.nsecsElapsed()) / 1e9;
}

// Starts the application as spustDoListy does, with the time to the tray
// item as "do_listy_ms"; the item as "service/path", or none, with the
// benchmark marked and the application ended, when none registered.
std::optional<QString> spustSPolozkou(Plocha& d, QProcess& app,
                                      const QProcessEnvironment& prostredi,
                                      benchmark::State& state) {
    state.counters["do_listy_ms"] = spustDoListy(d, app, prostredi) * 1000;
    const QStringList polozky = d.sledovac.polozky();
    if (polozky.isEmpty()) {
        state.SkipWithError("položka lišty se nezaregistrovala");
        ukonci(app);
        return std::nullopt;
    }
    return polozky.last();
}

void BM_StartDoListy(benchmark::State& state) {
    Plocha* p = plocha(state);
    if (!p) {
        return;
    }
    Plocha& d = *p;
    const QProcessEnvironment prostredi = d.prostredi();
    for (auto _ : state) {
        QProcess app;
        state.SetIterationTime(spustDoListy(d, app, prostredi));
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
        state.counters["RSS_MB"] = pamet(app.processId());
        ukonci(app);
    }
}
BENCHMARK(BM_PametVKlidu)->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

// Opens the running application's library window by a second start with
// --knihovna, as the desktop's menu does.
void otevriKnihovnu(const QProcessEnvironment& prostredi) {
    QProcess okno;
    okno.setProcessEnvironment(prostredi);
    okno.start(QStringLiteral(KVELO_PROGRAM), {QStringLiteral("--knihovna")});
    okno.waitForFinished(30000);
}

// The memory of the application with 10,000 transcripts, read as a user
// has it: first the tray application alone, then with the library window
// opened by a second start with --knihovna. Goals: under 120 MB in the tray,
// under 250 MB with the window open.
void BM_PametKnihovny(benchmark::State& state) {
    Plocha* p = plochaVelka(state);
    if (!p) {
        return;
    }
    Plocha& d = *p;
    const QProcessEnvironment prostredi = d.prostredi();
    for (auto _ : state) {
        QProcess app;
        spustDoListy(d, app, prostredi);
        state.counters["lista_MB"] = ustalenaPamet(app.processId());
        state.counters["lista_anon_MB"] = pamet(app.processId(), "RssAnon");
        otevriKnihovnu(prostredi);
        state.counters["okno_MB"] = ustalenaPamet(app.processId());
        state.counters["okno_anon_MB"] = pamet(app.processId(), "RssAnon");
        ukonci(app);
    }
}
BENCHMARK(BM_PametKnihovny)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

namespace {

// A figure of /proc/<pid>/io ("rchar": bytes read through read calls), or of
// /proc/<pid>/stat (the CPU seconds of user and system time).
double cteneMB(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/io").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& r : f.readAll().split('\n')) {
        if (r.startsWith("rchar:")) {
            return r.mid(6).trimmed().toDouble() / (1024 * 1024);
        }
    }
    return 0;
}

// Asks the tray item for its title over the bus, as a panel asks on a
// hover: the item answers on the main thread, so the longest answer is the
// longest time the main thread was held up (and a click on the item waited).
class DotazyListy {
public:
    DotazyListy(Plocha& d, const QString& polozka)
        : spojeni_(QDBusConnection::connectToBus(d.sbernice.adresa(), jmeno)) {
        const qsizetype lomitko = polozka.indexOf(QLatin1Char('/'));
        volani_ = QDBusMessage::createMethodCall(polozka.left(lomitko), polozka.mid(lomitko),
                                                 QStringLiteral("org.freedesktop.DBus.Properties"),
                                                 QStringLiteral("Get"));
        volani_ << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Title");
    }
    ~DotazyListy() { QDBusConnection::disconnectFromBus(jmeno); }

    // One question, then 10 ms of quiet.
    void zeptejSe() {
        QElapsedTimer jedna;
        jedna.start();
        const QDBusMessage odpoved = spojeni_.call(volani_, QDBus::Block, 30000);
        if (odpoved.type() == QDBusMessage::ReplyMessage) {
            ++odpovedi;
            nejdeleMs = std::max(nejdeleMs, static_cast<double>(jedna.nsecsElapsed()) / 1e6);
        }
        QThread::msleep(10);
    }

    double nejdeleMs = 0;
    int odpovedi = 0;

private:
    inline static const QString jmeno = QStringLiteral("bench-ping");
    QDBusConnection spojeni_;
    QDBusMessage volani_;
};

// The start of the tray application with 10,000 transcripts, as a user
// meets it. From the tray item's registration on, its tooltip title is
// asked over the bus every 10 ms (DotazyListy), until the resident memory
// has stayed within 1 MB for 5 s, the library read and shown. Goals: the
// main thread never held up over 50 ms; the start reads the transcripts'
// headers only (the library is 72 MB of text); the idle memory under 60 MB.
void BM_StartVelkeKnihovny(benchmark::State& state) {
    Plocha* p = plochaVelka(state);
    if (!p) {
        return;
    }
    Plocha& d = *p;
    const QProcessEnvironment prostredi = d.prostredi();
    for (auto _ : state) {
        QProcess app;
        const std::optional<QString> polozka = spustSPolozkou(d, app, prostredi, state);
        if (!polozka) {
            return;
        }
        double klidMB = 0;
        {
            DotazyListy dotazy(d, *polozka);
            klidMB = dokudSeUstaluje(app.processId(), [&dotazy] {
                dotazy.zeptejSe();
                return true;
            });
            state.counters["blokace_max_ms"] = dotazy.nejdeleMs;
            state.counters["odpovedi"] = dotazy.odpovedi;
        }
        state.counters["precteno_MB"] = cteneMB(app.processId());
        state.counters["CPU_s"] = bench::procesorProcesu(app.processId());
        state.counters["klid_MB"] = klidMB;
        ukonci(app);
    }
}
// Each start a run of its own, so that every start's figures are shown.
BENCHMARK(BM_StartVelkeKnihovny)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

// The start of the tray application when the last run left 1,000
// recordings unfinished (each waiting for processing, with its second of
// audio), beside the 1,000 transcripts of the start benchmark: the start
// puts them all back into the processing queue. The tray item is asked as
// in BM_StartVelkeKnihovny for 20 s from its registration, longer than the
// recovery takes. Goal: the main thread never held up over 50 ms, as the
// tray's; beside it the time to the tray item.
void BM_StartSNedokoncenymi(benchmark::State& state) {
    static Plocha p(zapisSchuzky, [](const QString& podpora) {
        bench::zapisNedokoncene(1000, podpora + QStringLiteral("/nahravky"));
    });
    Plocha* d = pripravena(p, state);
    if (!d) {
        return;
    }
    const QProcessEnvironment prostredi = d->prostredi();
    for (auto _ : state) {
        QProcess app;
        const std::optional<QString> polozka = spustSPolozkou(*d, app, prostredi, state);
        if (!polozka) {
            return;
        }
        DotazyListy dotazy(*d, *polozka);
        QElapsedTimer cas;
        cas.start();
        while (cas.elapsed() < 20000) {
            dotazy.zeptejSe();
        }
        state.counters["blokace_max_ms"] = dotazy.nejdeleMs;
        ukonci(app);
        // The next start finds them unfinished again.
        const QString nahravky =
            prostredi.value(QStringLiteral("KVELO_PODPORA")) + QStringLiteral("/nahravky");
        QDir(nahravky).removeRecursively();
        bench::zapisNedokoncene(1000, nahravky);
    }
}
BENCHMARK(BM_StartSNedokoncenymi)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

// Clicks on the tray item while the application with 10,000 transcripts
// starts, as a user clicks the item as soon as it shows: the first at the
// item's registration, then one every 200 ms after the popover of the last
// closed, until the resident memory has stayed within 1 MB for 5 s. Each
// click is the panel's Activate call; its time runs until the popover shows
// on the X server (looked for with xdotool, a few milliseconds a look).
// Goal: the popover within 100 ms of any click.
void BM_PopoverPriStartu(benchmark::State& state) {
    Plocha* p = plochaVelka(state);
    if (!p) {
        return;
    }
    Plocha& d = *p;
    const QProcessEnvironment prostredi = d.prostredi();
    const QStringList popover = {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--name"), QStringLiteral("^Kvelo – nabídka$")};
    const auto ukazuje = [&d, &popover] {
        const std::optional<QByteArray> okna = d.x.spust(QStringLiteral("xdotool"), popover);
        return okna && !okna->trimmed().isEmpty();
    };
    // Whether the popover's showing became `ukazany` within 10 s.
    const auto dockej = [&ukazuje](bool ukazany) {
        QElapsedTimer cas;
        cas.start();
        while (ukazuje() != ukazany) {
            if (cas.elapsed() > 10000) {
                return false;
            }
        }
        return true;
    };
    for (auto _ : state) {
        QProcess app;
        const std::optional<QString> polozka = spustSPolozkou(d, app, prostredi, state);
        if (!polozka) {
            return;
        }
        std::vector<double> kliky;
        dokudSeUstaluje(app.processId(), [&] {
            QElapsedTimer klik;
            klik.start();
            if (!d.sledovac.aktivuj(*polozka) || !dockej(true)) {
                state.SkipWithError("popover se neukázal");
                return false;
            }
            kliky.push_back(static_cast<double>(klik.nsecsElapsed()) / 1e6);
            if (!d.sledovac.aktivuj(*polozka) || !dockej(false)) {
                state.SkipWithError("popover se nezavřel");
                return false;
            }
            QThread::msleep(200);
            return true;
        });
        if (!kliky.empty()) {
            state.counters["prvni_ms"] = kliky.front();
            state.counters["nejdele_ms"] = *std::max_element(kliky.begin(), kliky.end());
            state.counters["kliku"] = static_cast<double>(kliky.size());
        }
        ukonci(app);
    }
}
BENCHMARK(BM_PopoverPriStartu)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

// The library window of the tray application with 10,000 transcripts,
// open and left alone, then closed: the processor time it takes while
// nothing changes (over 60 s, the window's reload every 10 s included; the
// tray application's own over 60 s without the window beside it), and
// the resident memory before it opened, while open, and 60 s after it was
// closed. Goals: under 0.3 % of a core idle; after closing, within 20 MB of
// the memory before opening.
void BM_OknoKnihovnyVKlidu(benchmark::State& state) {
    Plocha* p = plochaVelka(state);
    if (!p) {
        return;
    }
    Plocha& d = *p;
    const QProcessEnvironment prostredi = d.prostredi();
    for (auto _ : state) {
        QProcess app;
        spustDoListy(d, app, prostredi);
        const qint64 pid = app.processId();
        state.counters["pred_MB"] = ustalenaPamet(pid);
        const double cpuBezOkna = bench::procesorProcesu(pid);
        QThread::sleep(60);
        state.counters["bez_okna_CPU_procent"] =
            (bench::procesorProcesu(pid) - cpuBezOkna) / 60 * 100;
        otevriKnihovnu(prostredi);
        state.counters["otevreno_MB"] = ustalenaPamet(pid);
        const double cpuPred = bench::procesorProcesu(pid);
        QThread::sleep(60);
        state.counters["klid_CPU_procent"] = (bench::procesorProcesu(pid) - cpuPred) / 60 * 100;
        // Closed as a user closes it, with Ctrl+W in the window, the only
        // one shown.
        const auto xdotool = [&prostredi](const QStringList& argumenty) {
            QProcess x;
            x.setProcessEnvironment(prostredi);
            x.start(QStringLiteral("xdotool"),
                    QStringList{QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                QStringLiteral("--name"), QStringLiteral("Kvelo")} +
                        argumenty);
            x.waitForFinished(30000);
            return x.readAllStandardOutput().trimmed();
        };
        // One window id a line; no line at all once the last one closed.
        const auto pocetOken = [&xdotool] {
            const QByteArray okna = xdotool({});
            return okna.isEmpty() ? 0 : okna.count('\n') + 1;
        };
        const qsizetype oken = pocetOken();
        // Without a window manager the shortcut may not reach the window;
        // Escape, which closes it too, goes to whatever has the focus.
        for (const char* klavesa : {"ctrl+w", "Escape"}) {
            xdotool({QStringLiteral("key"), QStringLiteral("--window"), QStringLiteral("%@"),
                     QString::fromLatin1(klavesa)});
            QThread::sleep(2);
        }
        QThread::sleep(60);
        state.counters["zavreno"] = pocetOken() < oken ? 1 : 0;
        state.counters["po_zavreni_MB"] = ustalenaPamet(pid);
        ukonci(app);
    }
}
BENCHMARK(BM_OknoKnihovnyVKlidu)->Iterations(1)->Unit(benchmark::kSecond);

// The processor time of the whole application while it records a call,
// over 20 s each: first in the tray alone (its item's clock and picture),
// then with the popover open (its two level meters gliding and the
// recording's dot pulsing). The recording is started with the global
// shortcut on a private sound server whose microphone hears a steady tone.
// Goal: under 2.5 % of a core with the popover open.
void BM_NahravaniSPopoverem(benchmark::State& state) {
    Plocha* p = plocha(state);
    if (!p) {
        return;
    }
    Plocha& d = *p;
    test::SoukromyZvukovyServer zvuk(test::SoukromyZvukovyServer::Druh::pulseaudio);
    // It plays until the server stops, at the benchmark's end.
    if (!zvuk.bezi() || !zvuk.nastavMikrofonAVystup() ||
        zvuk.hrajTon(QStringLiteral("kvelo_hlas"), 440, 120) == nullptr) {
        state.SkipWithError("bez zvukového serveru");
        return;
    }
    QProcessEnvironment prostredi = d.prostredi();
    prostredi.insert(QStringLiteral("PULSE_SERVER"), zvuk.adresa());
    const QString logAplikace = prostredi.value(QStringLiteral("KVELO_LOG"));
    const auto zacatychNahravek = [&logAplikace] {
        QFile f(logAplikace);
        return f.open(QIODevice::ReadOnly) ? f.readAll().count("Nahrávání začalo: ") : 0;
    };
    const auto procesor = [](qint64 pid, int sekund) {
        const double pred = bench::procesorProcesu(pid);
        QThread::sleep(static_cast<unsigned long>(sekund));
        return (bench::procesorProcesu(pid) - pred) / sekund * 100;
    };
    for (auto _ : state) {
        QProcess app;
        spustDoListy(d, app, prostredi);
        const qint64 pid = app.processId();
        ustalenaPamet(pid);
        const QString polozka = d.sledovac.polozky().last();
        const qsizetype pred = zacatychNahravek();
        QElapsedTimer cas;
        cas.start();
        d.x.spust(QStringLiteral("xdotool"),
                  {QStringLiteral("key"), QStringLiteral("ctrl+alt+super+r")});
        while (zacatychNahravek() == pred && cas.elapsed() < 30000) {
            QThread::msleep(50);
        }
        if (zacatychNahravek() == pred) {
            state.SkipWithError("nahrávání nezačalo");
            ukonci(app);
            return;
        }
        QThread::sleep(2);
        state.counters["v_liste_CPU_procent"] = procesor(pid, 20);
        d.sledovac.aktivuj(polozka);
        QThread::sleep(2);
        state.counters["popover_CPU_procent"] = procesor(pid, 20);
        ukonci(app);
    }
}
BENCHMARK(BM_NahravaniSPopoverem)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

namespace {

// The settings window's title on its AI tab and on its first tab.
const QString oknoAI = QStringLiteral("Připojit k\u00A0AI – Kvelo");
const QString oknoObecne = QStringLiteral("Obecné – Kvelo");

// Whether `podminka` came true within 30 s, asked every 100 ms.
bool dockejNa(const std::function<bool()>& podminka) {
    QElapsedTimer cas;
    cas.start();
    while (!podminka()) {
        if (cas.elapsed() > 30000) {
            return false;
        }
        QThread::msleep(100);
    }
    return true;
}

// The machine's load over the last minute, from /proc/loadavg.
double zatez() {
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : 0;
}

// The processor time of the tray application with its settings window open,
// first on its first tab, then on the AI tab, each left alone for the
// benchmark's window (BENCH_AI_OKNO_S seconds, 60 by default), with the
// argument's number of idle processes more on the machine. While it shows,
// the AI tab watches the AI clients' applications start and quit in the
// process table; what it adds to the open window is the figure. Goal: the
// shown tab adds under 0.2 % of a core with 2,000 processes more.
void BM_ZalozkaAIVKlidu(benchmark::State& state) {
    Plocha* p = plocha(state);
    if (!p) {
        return;
    }
    Plocha& d = *p;
    const QProcessEnvironment prostredi = d.prostredi();
    const int okno = qEnvironmentVariableIsSet("BENCH_AI_OKNO_S")
                         ? qEnvironmentVariableIntValue("BENCH_AI_OKNO_S")
                         : 60;
    const auto procesor = [okno](qint64 pid) {
        const double pred = bench::procesorProcesu(pid);
        QThread::sleep(static_cast<unsigned long>(okno));
        return (bench::procesorProcesu(pid) - pred) / okno * 100;
    };
    const auto ukazuje = [&d](const QString& nazev) { return d.x.okno(nazev).has_value(); };
    for (auto _ : state) {
        const bench::SpiciProcesy navic(static_cast<int>(state.range(0)));
        QProcess app;
        spustDoListy(d, app, prostredi);
        const qint64 pid = app.processId();
        const QStringList polozky = d.sledovac.polozky();
        if (polozky.isEmpty() ||
            !d.sledovac.klikniVNabidce(polozky.last(), QStringLiteral("Nastavení…")) ||
            !dockejNa([&] { return ukazuje(oknoObecne); })) {
            state.SkipWithError("okno nastavení se neukázalo");
            ukonci(app);
            return;
        }
        const double zatezPred = zatez();
        ustalenaPamet(pid);
        state.counters["skryta_CPU_procent"] = procesor(pid);
        // The window takes the keyboard a moment after it shows: the keys
        // are pressed again until the tab answers, as a user would.
        if (!dockejNa([&] {
                d.x.spust(QStringLiteral("xdotool"),
                          {QStringLiteral("key"), QStringLiteral("alt+4")});
                return ukazuje(oknoAI);
            })) {
            state.SkipWithError("záložka Připojit k AI se neukázala");
            ukonci(app);
            return;
        }
        // The first look reads the whole process table.
        ustalenaPamet(pid);
        state.counters["ukazana_CPU_procent"] = procesor(pid);
        state.counters["pridava_procent"] =
            state.counters["ukazana_CPU_procent"] - state.counters["skryta_CPU_procent"];
        state.counters["cil_procent"] = 0.2;
        state.counters["procesu_navic"] = navic.pocet();
        state.counters["zatez"] = (zatezPred + zatez()) / 2;
        ukonci(app);
    }
}
BENCHMARK(BM_ZalozkaAIVKlidu)->Arg(0)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
