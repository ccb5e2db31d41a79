#pragma once

#include "Uklid.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace kvelo::test {

// A private sound server for one test: its own runtime folder in a temporary
// folder, a null output ("kvelo_nul") and a null capture device
// ("kvelo_mik"), started as children of the test and stopped with it. It
// never touches a user's server. While it runs, PULSE_SERVER of this process
// points at it, so libpulse in the test finds it, and prostredi() gives the
// same to child programs.
class SoukromyZvukovyServer {
public:
    enum class Druh { pulseaudio, pipewire };

    explicit SoukromyZvukovyServer(Druh druh);
    ~SoukromyZvukovyServer();

    SoukromyZvukovyServer(const SoukromyZvukovyServer&) = delete;
    SoukromyZvukovyServer& operator=(const SoukromyZvukovyServer&) = delete;

    // Whether the server answers; when not, chyba() says why (for a skip
    // message).
    bool bezi() const { return bezi_; }
    const QString& chyba() const { return chyba_; }
    QString nazev() const;
    static QString nazev(Druh druh);
    // Whether this build starts servers at all: the ThreadSanitizer build
    // does not, by design.
    static bool vTomtoSestaveni();

    // "unix:<socket>", the address libpulse clients take.
    QString adresa() const;
    // The system environment with PULSE_SERVER set to this server.
    QProcessEnvironment prostredi() const;

    // Starts a recording stream from `zdroj` (parecord), with the extra
    // stream properties (PULSE_PROP) given; the process runs until the
    // server stops or the test ends it.
    QProcess* nahravej(const QString& zdroj, const QString& vlastnosti = {});
    // Starts a playback stream to the null output (pacat reading silence).
    QProcess* prehravej(const QString& vlastnosti = {});
    // Plays a sine of `hz` (amplitude 0.3, 48 kHz mono) into `vystup` for
    // `sekund`.
    QProcess* hrajTon(const QString& vystup, double hz, double sekund);

    // Runs pactl against this server; true when it succeeded.
    bool pactl(const QStringList& argumenty);
    // Adds a null output `vystup` and an ordinary input `vstup` that
    // records what is played to it: a microphone a test can speak into.
    bool pridejMikrofon(const QString& vystup, const QString& vstup);
    // The set-up of a recording test: the microphone "kvelo_mikrofon" that
    // hears what is played to "kvelo_hlas" as the default input, and the
    // null output "kvelo_nul" as the default output.
    bool nastavMikrofonAVystup();

private:
    bool pactlJednou(const QStringList& argumenty);
    QProcess* spust(const QString& program, const QStringList& argumenty,
                    const QProcessEnvironment& prostredi);
    bool cekejNaServer();
    // The file that the servers and clients write their errors to, and its
    // end.
    QString chyby() const;
    QByteArray prectiChyby() const;
    void spustPulseAudio();
    void spustPipeWire();

    Druh druh_;
    QTemporaryDir slozka_;
    QProcessEnvironment prostrediDemonu_;
    std::vector<std::unique_ptr<QProcess>> procesy_;
    // PULSE_SERVER as it was before; put back after the processes ended.
    ZalohaPromenne puvodniServer_{"PULSE_SERVER"};
    bool bezi_ = false;
    QString chyba_;
};

// Every test of a sound server runs against both kinds, named by the
// server in the test's name.
inline auto obaZvukoveServery() {
    return ::testing::Values(SoukromyZvukovyServer::Druh::pulseaudio,
                             SoukromyZvukovyServer::Druh::pipewire);
}
inline std::string nazevZvukovehoServeru(
    const ::testing::TestParamInfo<SoukromyZvukovyServer::Druh>& parametr) {
    return SoukromyZvukovyServer::nazev(parametr.param).toStdString();
}

// Whether this run is CI's (CI=true in the environment).
bool vCI();

}  // namespace kvelo::test

// Ends a test whose private sound server did not start: a skip on a
// developer's machine without one (and in the build that starts none), a
// failure in CI, so that a machine whose server cannot start never turns CI
// green with the sound tests left out.
#define KVELO_VYZADUJ_SERVER(server)                                                               \
    do {                                                                                           \
        if (!(server).bezi()) {                                                                    \
            if (::kvelo::test::vCI() && ::kvelo::test::SoukromyZvukovyServer::vTomtoSestaveni()) { \
                GTEST_FAIL() << (server).nazev().toStdString()                                     \
                             << " se nespustil: " << (server).chyba().toStdString();               \
            }                                                                                      \
            GTEST_SKIP() << (server).nazev().toStdString()                                         \
                         << " se nespustil: " << (server).chyba().toStdString();                   \
        }                                                                                          \
    } while (false)
