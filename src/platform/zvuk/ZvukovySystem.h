#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kvelo {

// One capture device of the sound server: a source that is not the monitor
// of an output, with whether some stream is recording from it right now.
struct ZvukoveZarizeni {
    quint32 id = 0;
    bool bezi = false;
};

// One stream of a client of the sound server. Recording streams from a
// monitor source capture the computer's sound, not the microphone, and are
// not listed.
struct ZvukovyProud {
    // application.process.id; 0 when the client gave none or no number.
    qint32 pid = 0;
    // application.id, else the Flatpak application id of the client; empty
    // when there is neither.
    QString aplikaceId;
    // A recording stream (the microphone) rather than a playback stream.
    bool vstup = false;
    // Not corked: sound is flowing.
    bool bezi = false;
};

// What the detector reads of the sound server. Every call may be made from
// one thread at a time; a failed read answers nothing, never throws.
class ZvukovySystem {
public:
    virtual ~ZvukovySystem() = default;

    // The capture devices; nothing when the server cannot be asked.
    virtual std::optional<std::vector<ZvukoveZarizeni>> zarizeni() = 0;

    // Every recording and playback stream; nothing when the server cannot be
    // asked.
    virtual std::optional<std::vector<ZvukovyProud>> proudy() = 0;
};

// The user's sound server (PulseAudio or PipeWire's PulseAudio server, found
// as libpulse finds it: PULSE_SERVER, else the runtime folder). Never starts
// a server. Keeps one connection and reconnects when it broke.
std::unique_ptr<ZvukovySystem> otevriZvukovySystem();

}  // namespace kvelo
