/*
 * Runs a PulseAudio or PipeWire server in a temporary folder, with a silent output kvelo_nul and
 * an input kvelo_mik, and starts clients that play to it or record from it. The constructor
 * prepares prostrediDemonu_, starts the chosen server and sets bezi_ only after pactl got an
 * answer; only then does PULSE_SERVER of this process name it. Servers and long-running clients go
 * through spust(), which keeps them in procesy_ in the order of their start, and the destructor
 * ends them backwards. Short pactl commands run to their end and are not kept.
 */
#include "SoukromyZvukovyServer.h"

#include "KonecSTestem.h"
#include "Uklid.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cmath>
#include <vector>

namespace kvelo::test {

namespace {

// Starting a server takes well under a second; this only bounds a hang.
constexpr int limitStartuMs = 15000;

// ThreadSanitizer ends a child of a multi-threaded process that starts
// threads before it runs the program, and the test that started it then
// hangs; the tests that need a server run in the other builds. (GCC names the
// sanitizer with a macro, clang as a feature.)
#if defined(__SANITIZE_THREAD__)
constexpr bool bezThreadSanitizeru = false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool bezThreadSanitizeru = false;
#else
constexpr bool bezThreadSanitizeru = true;
#endif
#else
constexpr bool bezThreadSanitizeru = true;
#endif

}  // namespace

// Settled at compile time. In a build where it is false the constructor stops before it starts a
// process and leaves the reason in chyba_.
bool SoukromyZvukovyServer::vTomtoSestaveni() {
    return bezThreadSanitizeru;
}

SoukromyZvukovyServer::SoukromyZvukovyServer(Druh druh) : druh_(druh) {
    if (!vTomtoSestaveni()) {
        chyba_ =
            QStringLiteral("ThreadSanitizer neumí spouštět zvukový server z vícevláknového testu");
        return;
    }
    if (!slozka_.isValid()) {
        chyba_ = QStringLiteral("nelze vytvořit dočasnou složku");
        return;
    }
    const QString koren = slozka_.path();
    prostrediDemonu_ = QProcessEnvironment::systemEnvironment();
    // With the home, runtime, configuration, state and data folders all below koren, the servers
    // neither read the user's settings nor leave files among them.
    prostrediDemonu_.insert(QStringLiteral("HOME"), koren);
    prostrediDemonu_.insert(QStringLiteral("XDG_RUNTIME_DIR"), koren);
    prostrediDemonu_.insert(QStringLiteral("XDG_CONFIG_HOME"), koren + QStringLiteral("/config"));
    prostrediDemonu_.insert(QStringLiteral("XDG_STATE_HOME"), koren + QStringLiteral("/state"));
    prostrediDemonu_.insert(QStringLiteral("XDG_DATA_HOME"), koren + QStringLiteral("/data"));
    // PulseAudio is told its socket path outright, but pipewire-pulse gets no such argument. The
    // runtime folders therefore have to keep leading to pulse/native below koren, the path that
    // adresa() names.
    prostrediDemonu_.insert(QStringLiteral("PULSE_RUNTIME_PATH"), koren + QStringLiteral("/pulse"));
    prostrediDemonu_.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), koren);
    // An inherited address would lead the children to a server or bus outside this folder. The
    // private ones are put in later, by pactlJednou() and spustPipeWire().
    prostrediDemonu_.remove(QStringLiteral("PULSE_SERVER"));
    prostrediDemonu_.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // The folder serves as XDG_RUNTIME_DIR, which has to be accessible to its owner alone.
    QFile::setPermissions(koren,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    druh_ == Druh::pulseaudio ? spustPulseAudio() : spustPipeWire();
    if (bezi_) {
        // Set only for a running server, so after a failed start the variable stays as it was.
        // Sound clients in this process have to connect after this point to reach the private
        // server.
        qputenv("PULSE_SERVER", adresa().toLocal8Bit());
    }
}

SoukromyZvukovyServer::~SoukromyZvukovyServer() {
    // Clients first, then the servers in the reverse order of their start.
    for (auto i = procesy_.rbegin(); i != procesy_.rend(); ++i) {
        ukonciProces(**i);
    }
}

QString SoukromyZvukovyServer::nazev() const {
    return nazev(druh_);
}

QString SoukromyZvukovyServer::nazev(Druh druh) {
    return druh == Druh::pulseaudio ? QStringLiteral("PulseAudio") : QStringLiteral("PipeWire");
}

QString SoukromyZvukovyServer::chyby() const {
    return slozka_.filePath(QStringLiteral("chyby.log"));
}

// All processes started by spust() share this log, so the tail may hold complaints of more than
// one; 2000 bytes keep the message short.
QByteArray SoukromyZvukovyServer::prectiChyby() const {
    QFile f(chyby());
    return f.open(QIODevice::ReadOnly) ? f.readAll().right(2000) : QByteArray();
}

// cekejNaServer() and spustPulseAudio() build the same path on their own; the three have to change
// together.
QString SoukromyZvukovyServer::adresa() const {
    return QStringLiteral("unix:") + slozka_.path() + QStringLiteral("/pulse/native");
}

// Clients get the environment of this process and not prostrediDemonu_, so they differ from an
// ordinary client only in the server they reach.
QProcessEnvironment SoukromyZvukovyServer::prostredi() const {
    QProcessEnvironment p = QProcessEnvironment::systemEnvironment();
    p.insert(QStringLiteral("PULSE_SERVER"), adresa());
    return p;
}

// The returned process belongs to procesy_ and lives until this object is destroyed, so callers
// must not delete it. It is held by pointer, so a growing vector does not move it. On failure the
// result is null and chyba_ names the program.
QProcess* SoukromyZvukovyServer::spust(const QString& program, const QStringList& argumenty,
                                       const QProcessEnvironment& prostredi) {
    const QString cesta = QStandardPaths::findExecutable(program);
    if (cesta.isEmpty()) {
        chyba_ = program + QStringLiteral(" není nainstalovaný");
        return nullptr;
    }
    auto proces = std::make_unique<QProcess>();
    proces->setProcessEnvironment(prostredi);
    proces->setStandardOutputFile(QProcess::nullDevice());
    // Appending matters, because each start opens the same file; truncating it would wipe what the
    // earlier servers wrote.
    proces->setStandardErrorFile(chyby(), QIODevice::Append);
    skonciSTestem(*proces);
    proces->start(cesta, argumenty);
    // This tells only that the program was launched, not that it is ready for clients. Readiness
    // is awaited separately, by socket files and cekejNaServer().
    if (!proces->waitForStarted(limitStartuMs)) {
        chyba_ = program + QStringLiteral(" se nespustil");
        return nullptr;
    }
    procesy_.push_back(std::move(proces));
    return procesy_.back().get();
}

bool SoukromyZvukovyServer::pactl(const QStringList& argumenty) {
    // PipeWire's server refuses a new default for a moment after an output
    // or input was added, on a loaded machine now and then; setting one
    // again changes nothing, so it is tried until the server takes it.
    if (argumenty.value(0).startsWith(QLatin1String("set-default-"))) {
        // The limit is checked after a refused attempt, so the command is tried at least once.
        const QDeadlineTimer limit(limitStartuMs);
        while (!pactlJednou(argumenty)) {
            if (limit.hasExpired()) {
                return false;
            }
            QThread::msleep(50);
        }
        return true;
    }
    return pactlJednou(argumenty);
}

bool SoukromyZvukovyServer::pactlJednou(const QStringList& argumenty) {
    QProcess p;
    // A copy, so that PULSE_SERVER reaches pactl alone and the servers started later do not
    // inherit it.
    QProcessEnvironment prostredi = prostrediDemonu_;
    prostredi.insert(QStringLiteral("PULSE_SERVER"), adresa());
    p.setProcessEnvironment(prostredi);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QStringLiteral("pactl"), argumenty);
    // True only for a command that ended in time, without a crash and with exit code 0; a pactl
    // that could not be started gives false as well.
    return p.waitForFinished(limitStartuMs) && p.exitStatus() == QProcess::NormalExit &&
           p.exitCode() == 0;
}

bool SoukromyZvukovyServer::cekejNaServer() {
    const QDeadlineTimer limit(limitStartuMs);
    while (!limit.hasExpired()) {
        for (const auto& p : procesy_) {
            if (p->state() == QProcess::NotRunning) {
                chyba_ = p->program() + QStringLiteral(" skončil při startu: ") +
                         QString::fromLocal8Bit(prectiChyby());
                return false;
            }
        }
        // The file check is cheap and spares starting pactl in vain. The socket file alone does
        // not prove that the server answers, so "info" has to succeed too.
        if (QFileInfo::exists(slozka_.path() + QStringLiteral("/pulse/native")) &&
            pactl({QStringLiteral("info")})) {
            return true;
        }
        QThread::msleep(50);
    }
    // The text repeats the value of limitStartuMs, 15000 ms, and has to change with it.
    chyba_ = nazev() + QStringLiteral(" neodpověděl do 15 s");
    return false;
}

void SoukromyZvukovyServer::spustPulseAudio() {
    const QString soket = slozka_.path() + QStringLiteral("/pulse/native");
    // With -n the server skips its default script, so it has just the three modules named here.
    // The negative idle time keeps it running while no client is connected, and auth-anonymous
    // lets clients in without a shared cookie. Both null devices exist from the start, so nothing
    // is loaded through pactl afterwards.
    if (!spust(QStringLiteral("pulseaudio"),
               {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--system=false"),
                QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-target=stderr"),
                QStringLiteral("--log-level=error"), QStringLiteral("-L"),
                QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + soket,
                QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=kvelo_nul"),
                QStringLiteral("-L"), QStringLiteral("module-null-source source_name=kvelo_mik")},
               prostrediDemonu_)) {
        return;
    }
    bezi_ = cekejNaServer();
}

void SoukromyZvukovyServer::spustPipeWire() {
    // PipeWire's session manager wants a session bus; a private one keeps it
    // away from the user's.
    QProcess* sbernice = spust(
        QStringLiteral("dbus-daemon"),
        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
         QStringLiteral("--address=unix:path=") + slozka_.path() + QStringLiteral("/bus")},
        prostrediDemonu_);
    if (!sbernice) {
        return;
    }
    // Added once the bus has been launched, so the three PipeWire programs below, and the pactl
    // calls, inherit it.
    prostrediDemonu_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                            QStringLiteral("unix:path=") + slozka_.path() + QStringLiteral("/bus"));
    // One limit covers both waits for a socket: if the bus took 14 s, the wait for pipewire-0 has
    // 1 s left. Running out is not reported here; the next program is started all the same and
    // cekejNaServer() decides with a limit of its own.
    const QDeadlineTimer limit(limitStartuMs);
    while (!QFileInfo::exists(slozka_.path() + QStringLiteral("/bus")) && !limit.hasExpired()) {
        QThread::msleep(20);
    }
    if (!spust(QStringLiteral("pipewire"), {}, prostrediDemonu_)) {
        return;
    }
    // The session manager and pipewire-pulse are clients of this socket, so it should exist before
    // they start.
    while (!QFileInfo::exists(slozka_.path() + QStringLiteral("/pipewire-0")) &&
           !limit.hasExpired()) {
        QThread::msleep(20);
    }
    if (!spust(QStringLiteral("wireplumber"), {}, prostrediDemonu_) ||
        !spust(QStringLiteral("pipewire-pulse"), {}, prostrediDemonu_) || !cekejNaServer()) {
        return;
    }
    // Needs an answering server, hence after cekejNaServer(). PipeWire makes both devices from the
    // null sink module; the media class turns the second into an input, so the names match those
    // of the PulseAudio branch.
    bezi_ = pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                   QStringLiteral("sink_name=kvelo_nul")}) &&
            pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                   QStringLiteral("media.class=Audio/Source/Virtual"),
                   QStringLiteral("sink_name=kvelo_mik")});
    if (!bezi_) {
        chyba_ = QStringLiteral("PipeWire nepřijal nulová zařízení");
    }
}

QProcess* SoukromyZvukovyServer::nahravej(const QString& zdroj, const QString& vlastnosti) {
    QProcessEnvironment p = prostredi();
    if (!vlastnosti.isEmpty()) {
        // libpulse adds the properties in PULSE_PROP to those of the client, which lets a test
        // choose how the stream describes itself, for instance by media.role.
        p.insert(QStringLiteral("PULSE_PROP"), vlastnosti);
    }
    // The recording is thrown away; what matters is that a stream from zdroj runs. It goes on
    // until the process is ended.
    return spust(
        QStringLiteral("parecord"),
        {QStringLiteral("--raw"), QStringLiteral("-d"), zdroj, QStringLiteral("/dev/null")}, p);
}

QProcess* SoukromyZvukovyServer::prehravej(const QString& vlastnosti) {
    QProcessEnvironment p = prostredi();
    if (!vlastnosti.isEmpty()) {
        p.insert(QStringLiteral("PULSE_PROP"), vlastnosti);
    }
    // /dev/zero has no end, so this is a silent stream that keeps playing on kvelo_nul until the
    // process is ended.
    QProcess* proces =
        spust(QStringLiteral("pacat"),
              {QStringLiteral("--playback"), QStringLiteral("--raw"), QStringLiteral("-d"),
               QStringLiteral("kvelo_nul"), QStringLiteral("/dev/zero")},
              p);
    return proces;
}

QProcess* SoukromyZvukovyServer::hrajTon(const QString& vystup, double hz, double sekund) {
    constexpr int frekvence = 48000;
    // The name carries both parameters, as in ton-440-2.raw for 440 Hz and 2 s, so a repeated call
    // with the same ones reuses the finished file.
    const QString cesta = slozka_.path() + QStringLiteral("/ton-%1-%2.raw").arg(hz).arg(sekund);
    if (!QFile::exists(cesta)) {
        QFile f(cesta);
        if (!f.open(QIODevice::WriteOnly)) {
            return nullptr;
        }
        // For 2 s this is 96000 samples, or 384000 bytes of 32-bit floats in one channel.
        const auto n = static_cast<std::size_t>(sekund * frekvence);
        std::vector<float> v(n);
        for (std::size_t i = 0; i < n; ++i) {
            v[i] = 0.3F *
                   static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / frekvence));
        }
        // f is closed at the end of this block, so the whole tone is in the file before pacat
        // opens it.
        f.write(reinterpret_cast<const char*>(v.data()),
                static_cast<qint64>(v.size() * sizeof(float)));
    }
    // Raw data has no header, so the format, rate and channel count given here have to match what
    // was written above. The stream ends by itself at the end of the file.
    return spust(QStringLiteral("pacat"),
                 {QStringLiteral("--playback"), QStringLiteral("--raw"),
                  QStringLiteral("--format=float32le"), QStringLiteral("--rate=48000"),
                  QStringLiteral("--channels=1"), QStringLiteral("-d"), vystup, cesta},
                 prostredi());
}

// Whatever is played to vystup can be recorded from vstup: the second module presents the monitor
// of the null output as an input of its own. The output has to be loaded first, because the input
// names its monitor as master, for example kvelo_hlas.monitor.
bool SoukromyZvukovyServer::pridejMikrofon(const QString& vystup, const QString& vstup) {
    return pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                  QStringLiteral("sink_name=") + vystup}) &&
           pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                  QStringLiteral("master=") + vystup + QStringLiteral(".monitor"),
                  QStringLiteral("source_name=") + vstup});
}

// A tone played to kvelo_hlas is then heard on the default input, while the default output is
// kvelo_nul, so the two sides carry separate sound. The devices come before the defaults that name
// them, and the first failure stops the rest.
bool SoukromyZvukovyServer::nastavMikrofonAVystup() {
    return pridejMikrofon(QStringLiteral("kvelo_hlas"), QStringLiteral("kvelo_mikrofon")) &&
           pactl({QStringLiteral("set-default-sink"), QStringLiteral("kvelo_nul")}) &&
           pactl({QStringLiteral("set-default-source"), QStringLiteral("kvelo_mikrofon")});
}

// Only the exact text "true" counts; an unset variable or "1" gives false.
bool vCI() {
    return qgetenv("CI") == "true";
}

}  // namespace kvelo::test
