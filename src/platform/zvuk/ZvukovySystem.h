#pragma once

#include <QString>

#include <cstdint>
#include <functional>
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

// Status codes of a failed capture start. Starts that may work a moment
// later (the device is being replaced, the server is busy) answer one of
// these two; every other failure answers the server's own error number.
inline constexpr std::int32_t stavBezObjektu = 0x216F626A;   // '!obj'
inline constexpr std::int32_t stavBezZarizeni = 0x21646576;  // '!dev'

// How a device reaches the computer, from the server's device properties.
enum class PrenosZvuku {
    neznamy,
    vestaveny,  // the computer's own sound card
    usb,
    bluetooth,
    virtualni,    // a null device, a filter or a remap of another device
    kombinovany,  // several outputs joined into one
};

// One device as the recorder sees it: an output (sink) or an input (a source
// that is not the monitor of an output). Null devices count as ordinary ones.
struct ZvukovyPristroj {
    // Stable for as long as the server keeps the device; never 0.
    quint32 id = 0;
    // The server's name of the device (the sink or source name).
    QString uid;
    // The description people see.
    QString nazev;
    bool vystup = false;
    double frekvence = 0;
    int kanaly = 0;
    bool ztlumen = false;
    // The loudest channel's volume in whole percent, as the desktop's volume
    // control shows it (100 is the device's nominal level).
    int hlasitost = 100;
    // Some stream uses the device now.
    bool bezi = false;
    PrenosZvuku prenos = PrenosZvuku::neznamy;
    // An output whose card also captures (a headset).
    bool sVstupem = false;

    bool operator==(const ZvukovyPristroj&) const = default;
};

// The devices and both defaults as the server had them at one moment.
struct StavPristroju {
    // Outputs and inputs (no monitors), outputs first.
    std::vector<ZvukovyPristroj> pristroje;
    std::optional<quint32> vychoziVstup;
    std::optional<quint32> vychoziVystup;
};

// What changed on the server: a device appeared, vanished or changed one of
// its facts, or a default device changed.
struct ZmenaZvuku {
    enum class Druh { pridano, odebrano, zmeneno, vychozi };
    Druh druh = Druh::zmeneno;
    // The device, for the first three kinds.
    quint32 id = 0;
};

// Whether this program may capture the computer's sound.
enum class PovoleniZachytu { povoleno, odmitnuto, nezjisteno };

// How the sound server answered a connection.
enum class SpojeniZvuku {
    odpovida,   // it answers
    odmitnuto,  // it refused this program
    nikdo,      // no server answers
};

// A running subscription to changes. Destroying it ends the subscription:
// once the destructor has returned, its callback never runs again.
class OdberZvuku {
public:
    virtual ~OdberZvuku() = default;
};

// One delivery of a recording stream: interleaved 32-bit float frames, and
// the host time (CLOCK_MONOTONIC nanoseconds, as core/Hodiny.h reads it) at
// which the first of them was captured, when the server lets it be known.
struct DataZaznamu {
    const float* vzorky = nullptr;
    std::int64_t snimku = 0;
    int kanaly = 0;
    std::optional<std::uint64_t> hostTime;
};

// What a recording stream is asked to capture.
struct PozadavekZaznamu {
    // The device; 0 for the default input (with `monitor`, the default
    // output), followed when it changes.
    quint32 zarizeni = 0;
    // Record what the output `zarizeni` plays (its monitor) rather than the
    // input itself.
    bool monitor = false;
    // Frames per delivery the stream aims at; deliveries may be shorter, and
    // longer where the server hands over larger pieces (half as long again on
    // PipeWire, more after a busy moment).
    std::int64_t snimkuNaDodavku = 480;
    // The stream's name as other programs see it.
    QString nazev;
};

// A running recording stream. Destroying it stops it: once the destructor
// has returned, its callback never runs again.
class ZaznamZvuku {
public:
    virtual ~ZaznamZvuku() = default;

    // The server's number of the stream (for the log).
    virtual quint32 cislo() const = 0;
    // The device recorded from: the input, or for a monitor the output; for
    // a stream that follows a default device, the one it started on.
    virtual quint32 zarizeni() const = 0;
    virtual double frekvence() const = 0;
    virtual int kanaly() const = 0;
    // Still recording: false once the server ended it (its device vanished
    // and nothing could take its place), and while a stream that follows a
    // default device sits on a source of the wrong kind.
    virtual bool bezi() const = 0;
};

// The result of starting a recording stream: the stream, or the status of
// the failure (never 0).
struct StartZaznamu {
    std::unique_ptr<ZaznamZvuku> zaznam;
    std::int32_t stav = 0;
};

// The sound server as the detector and the recorder use it. Every member may
// be called from any thread; a failed read answers nothing, never throws.
// Callbacks of subscriptions and streams run on the server's own thread:
// they must return quickly and never call back into the server.
class ZvukovySystem {
public:
    using NaZmenu = std::function<void(const ZmenaZvuku&)>;
    using NaData = std::function<void(const DataZaznamu&)>;

    virtual ~ZvukovySystem() = default;

    // The capture devices; nothing when the server cannot be asked.
    virtual std::optional<std::vector<ZvukoveZarizeni>> zarizeni() = 0;

    // Every recording and playback stream; nothing when the server cannot be
    // asked.
    virtual std::optional<std::vector<ZvukovyProud>> proudy() = 0;

    // Outputs and inputs (no monitors), outputs first; nothing when the
    // server cannot be asked.
    virtual std::optional<std::vector<ZvukovyPristroj>> pristroje() { return std::nullopt; }
    // One device; nothing when it is gone or the server cannot be asked.
    virtual std::optional<ZvukovyPristroj> pristroj(quint32 id);
    // The default input, never a monitor: with no microphone there is none.
    virtual std::optional<quint32> vychoziVstup() { return std::nullopt; }
    virtual std::optional<quint32> vychoziVystup() { return std::nullopt; }
    // The three above in one read; nothing when the server cannot be asked.
    virtual std::optional<StavPristroju> stavPristroju();

    // Calls `naZmenu` for every change until the subscription is destroyed;
    // nothing when the server cannot be watched.
    virtual std::unique_ptr<OdberZvuku> sleduj(NaZmenu naZmenu);

    // Starts a recording stream that hands every delivery to `naData`.
    virtual StartZaznamu zaznamenej(const PozadavekZaznamu& pozadavek, NaData naData);

    // Linux asks nobody before a program captures sound; a substitute may
    // answer otherwise.
    virtual PovoleniZachytu povoleniZachytu() { return PovoleniZachytu::povoleno; }
    // Connects when not connected and tells how the server answered.
    virtual SpojeniZvuku spojeni();
    // Asks the user for the capture permission when that needs asking: true
    // when the question went out and `odpoved` will be called later, on any
    // thread; false when there is nobody to ask.
    virtual bool pozadejOPovoleni(std::function<void(bool)> odpoved);
};

// The user's sound server (PulseAudio or PipeWire's PulseAudio server, found
// as libpulse finds it: PULSE_SERVER, else the runtime folder). Never starts
// a server. Keeps one connection and reconnects when it broke.
std::unique_ptr<ZvukovySystem> otevriZvukovySystem();

// The same server shared by the whole process (the recorder, its checks and
// its tools).
std::shared_ptr<ZvukovySystem> sdilenyZvukovySystem();

}  // namespace kvelo
