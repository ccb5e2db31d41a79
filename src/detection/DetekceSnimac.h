#pragma once

#include "detection/DetekceProces.h"

#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kvelo {

class ProcesyJadra;
class ZamkySpanku;
class ZvukovySystem;

// Tells which processes use the microphone and the sound output now: the
// sound server's recording and playback streams grouped by process, each
// process with the facts that attribute it to an application (its
// executable, its Flatpak sandbox, and the application's main process among
// its ancestors). Not thread-safe: one owner calls it from one queue.
class DetekceSnimac {
public:
    static constexpr int overitPredkontroluKazdych = 10;

    // The user's sound server, this machine's process table and logind.
    DetekceSnimac();
    DetekceSnimac(std::unique_ptr<ZvukovySystem> zvuk, const ProcesyJadra& jadro,
                  std::unique_ptr<ZamkySpanku> zamky);
    ~DetekceSnimac();

    DetekceSnimac(const DetekceSnimac&) = delete;
    DetekceSnimac& operator=(const DetekceSnimac&) = delete;

    // The processes with running input or output. `vse` keeps every process
    // that has a stream at all; `vystupJakoMikrofon` counts running output as
    // input; `predkontrola` lets the cheap device check skip the walk while no
    // capture device runs (each tenth such sample walks anyway, to catch a
    // server whose devices do not tell).
    std::vector<DetekceProces> procesy(bool vse = false, bool vystupJakoMikrofon = false,
                                       bool predkontrola = true);
    // The full walk over the streams, without the device check.
    std::vector<DetekceProces> projdi(bool vse, bool vystupJakoMikrofon);
    // Whether some capture device runs, or that cannot be ruled out.
    bool bezivstup();
    // The processes holding a sleep lock whose holder or reason names WebRTC;
    // nothing when the locks cannot be read.
    std::optional<std::vector<DetekceProces>> webrtcVlastnici();

    bool predkontrolaVypnuta = false;

private:
    struct Info {
        std::optional<QString> cesta;
        std::optional<QString> aplikaceZCesty;
        std::optional<qint32> odpovednyPID;
        std::optional<QString> odpovednyBundleID;
        QString jmeno;
        QString flatpak;
    };
    // What tells two processes apart as applications.
    struct Puvod {
        std::optional<QString> cesta;
        QString flatpak;
        QString jednotka;
    };

    const Info& zjistiInfo(qint32 pid);
    Puvod puvod(qint32 pid) const;
    std::optional<QString> aplikace(const Puvod& p) const;
    bool stejnaAplikace(const Puvod& a, const Puvod& b) const;

    std::unique_ptr<ZvukovySystem> zvuk_;
    const ProcesyJadra& jadro_;
    std::unique_ptr<ZamkySpanku> zamky_;
    std::unordered_map<qint32, Info> info_;
    int vzorkuBezOvereni_ = 0;
};

}  // namespace kvelo
