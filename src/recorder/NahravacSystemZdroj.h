#pragma once

#include "platform/zvuk/ZvukovySystem.h"

#include <QString>

#include <atomic>
#include <memory>
#include <optional>

namespace kvelo {

// One running computer-sound source: a recording stream on the monitor of
// the default output, which follows the default output when it changes. The
// monitor hears everything played to that output, this program included (it
// plays nothing while it records). Touched only on the computer-sound control queue; its
// stream calls back on the sound server's thread.
struct NahravacSystemZdroj {
    // The id the track gave it.
    int id = 0;
    // The server's number of the monitor stream (what the log calls the
    // tap).
    quint32 tap = 0;
    // The stream's rate (Hz) and channels per frame.
    double frekvence = 0;
    quint32 kanalu = 0;
    // The output's own rate; absent when it can't be read or is not above 0.
    std::optional<double> frekvenceVystupu;
    // The output device that was the default output when the source was
    // built, and its name on the server.
    quint32 vystup = 0;
    QString uidVystupu;
    // The capture lives and dies with the output device. Always true for a
    // monitor; kept so that the rules that also know captures independent of
    // the output read the same.
    bool sHlavnim = true;
    // Uptime when the source was built.
    double spusten = 0;

    // The monitor stream, until stopped.
    std::unique_ptr<ZaznamZvuku> zaznam;
    // The listeners on the output (gone, rate), until stopped.
    std::unique_ptr<OdberZvuku> posluchaci;

    // Set by the capture callback the first time a delivery did not fit the
    // stream's format.
    std::shared_ptr<std::atomic_bool> nesediNahlaseno = std::make_shared<std::atomic_bool>(false);
};

}  // namespace kvelo
