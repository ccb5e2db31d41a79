#pragma once

#include "core/Hak.h"
#include "core/Mutex.h"
#include "platform/zvuk/ZvukovySystem.h"
#include "platform/zvuk/ZvukovySystemSeSnimky.h"
#include "recorder/NahravacHlidace.h"
#include "recorder/NahravacRizeni.h"
#include "recorder/NahravacStopa.h"
#include "store/Seance.h"
#include "store/Stopa.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <shared_mutex>
#include <utility>
#include <vector>

namespace kvelo {

class NahravacMikrofon;
class NahravacSystem;
struct NahravacMicZdroj;
struct NahravacSystemZdroj;
class ZdrojObnoveni;

// The recorder: records one call as two tracks of segment files, the
// microphone ("Já") and the computer's sound ("Ostatní"), and keeps both
// recording across device changes, sleep and capture failures.
//
// Threads: start(), stop(), the levels and the device names on the main
// thread. Each track's capture runs on its control queue
// ("com.kvelo.mac.nahravac.mic", "….system"); the sound server's change
// notices arrive on the listener queue ("….posluchac"), which only queues
// work onto the control queues. onSegment and onChyba are called on the
// main thread, onPredani on whichever recorder queue saw the handover. A
// callback may be replaced at any time: a call runs the one installed when
// it began.
class Nahravac {
public:
    static constexpr double limitVypadku = 5.0;
    // The hidden switches that nothing in the application writes, for
    // support and tests, are PolozkyNastaveni::nahravaniMikrofonEngine and
    // nahravaniSystemPostaru.

    // A finding that a running source no longer fits its device: why, and
    // whether its data must not be written any more.
    struct Nesedi {
        QString duvod;
        bool neplatnaData = false;
        bool operator==(const Nesedi&) const = default;
    };

    // Where the system's sleep and wake notices come from for a recording;
    // nothing (no source) leaves them to the sleep counter.
    using ZdrojSpanku = std::function<std::unique_ptr<ZdrojObnoveni>()>;
    static ZdrojSpanku logind();

    explicit Nahravac(std::shared_ptr<ZvukovySystem> zvuk = sdilenyZvukovySystem(),
                      ZdrojSpanku zdrojSpanku = logind());
    // Tears a running recording down before returning.
    ~Nahravac();

    // The application's quit, on the main thread: closes the segment files
    // of a recording still running, stops the capture streams and with them
    // the tracks' write threads, then ends the listener queue and the
    // control queues, each after its running task. Nothing of the recorder
    // runs afterwards and it starts nothing again; the destructor does the
    // same.
    void ukonci();

    Nahravac(const Nahravac&) = delete;
    Nahravac& operator=(const Nahravac&) = delete;

    // Starts a recording into `slozka` (the recording's folder) with
    // `zacatek` as time zero of the segments. Returns when the microphone
    // runs; the computer's sound starts afterwards without blocking. Throws
    // NahravacChyba (or the segment writer's error) and stays idle when the
    // folder can't be written or the microphone can't be started.
    void start(const QString& slozka, const QDateTime& zacatek);
    // Ends the recording: the segment files are closed when it returns, the
    // sources are torn down on the control queues right after.
    void stop();
    bool bezi() const { return bezi_; }

    // The segment files of the running (or the last) recording in the order
    // they were opened. Once stop() has returned it lists every file of the
    // recording, also those whose onSegment call still waits for the main
    // thread, so a record saved then is complete. Any thread.
    std::vector<Segment> segmenty() const;

    Hak<void(const Segment&)> onSegment;
    Hak<void(const QString&)> onChyba;
    Hak<void(const NahravacPredani&)> onPredani;

    float urovenMic() const;
    float urovenSystem() const;
    QString nazevVstupu() const { return nazevZarizeni(true); }
    QString nazevVystupu() const { return nazevZarizeni(false); }

    // Reports a problem to the user: each distinct text once per recording.
    // Any thread.
    void nahlas(const QString& text);

    // Behaves as if both default devices had changed (the device-switch
    // test tool).
    void simulujZmenuZarizeni();

    // The system's notices that the computer is going to sleep and has woken
    // (logind's PrepareForSleep). Any thread; they only queue work.
    void uspani();
    void probuzeni();

    // Creates and removes a probe segment file in `slozka`; throws
    // NahravacChyba::soubor (or the writer's NahravacChyba) when that fails.
    static void overZapis(const QString& slozka);

    // The recorder's built-in self-test: level meter, segment files, handover
    // between sources, buffer conversion, the writer and the watchdog rules,
    // on synthetic buffers and clocks, without any audio device. Works in
    // `slozka` when given (and leaves what it wrote there), else in a
    // temporary folder of its own that it removes. Returns the failure texts
    // in check order; never throws.
    static QStringList samotest(const std::optional<QString>& slozka = std::nullopt);

    // Asks for what recording needs and calls `hotovo` on the main thread,
    // exactly once, with whether the microphone may be used: never while no
    // sound server answers. A question about the computer's sound is waited
    // for at most 20 s and never makes the answer false.
    static void pozadejOPovoleni(std::shared_ptr<ZvukovySystem> zvuk,
                                 std::function<void(bool)> hotovo);

    // For tests: runs what the clock has made due on the recorder's queues
    // and returns when they are idle; and how many delayed tasks wait.
    void dobehni();
    std::size_t cekajicichUkolu() const;
    // The control queue of a track, for tests and tools that must act where
    // its capture state lives.
    SeriovaFronta& frontaRizeni(Stopa stopa) { return rizeni(stopa).fronta(); }

private:
    // The recorder as its callbacks, listeners and delayed tasks see it:
    // they hold this, never the recorder, and do nothing once it is gone.
    struct Zivot {
        std::shared_mutex zamek;
        Nahravac* nahravac = nullptr;
        // The segments of the running recording. Tracks announce them while
        // holding their own lock, so this lock is taken alone and never
        // while another is held, or it would order against the recorder's.
        Mutex segmentyZamek;
        std::vector<Segment> segmenty KVELO_GUARDED_BY(segmentyZamek);
    };
    template <class F>
    static void zive(const std::shared_ptr<Zivot>& zivot, F&& f) {
        const std::shared_lock zamek(zivot->zamek);
        if (zivot->nahravac) {
            f(*zivot->nahravac);
        }
    }

    NahravacRizeni& rizeni(Stopa stopa) {
        return stopa == Stopa::system ? *rizeniSystem_ : *rizeniMic_;
    }
    std::function<void()> slabe(std::function<void(Nahravac&)> ukol) const;
    NahravacStopa::Zpetna zpetnaStopy(Stopa stopa) const;
    QString nazevZarizeni(bool vstup) const;
    int generace() const;

    // Microphone side, on its control queue.
    void spustMicStranu(const std::shared_ptr<NahravacStopa>& stopa);
    void teardownMic();
    void registrujPosluchace();
    void tickMic();
    // The watchdog's checks of the microphone's data, after the tick's sleep
    // and schedule checks.
    void hlidejMic();
    void ohlasNulyMic(const NahravacMicZdroj& e);
    void uspaniMic();
    void probuzeniMic();
    // Computer-sound side, on its control queue.
    void spustSystemStranu(int generace, const std::shared_ptr<NahravacStopa>& stopa);
    void teardownSystem();
    void tickSystem();
    // The same for the computer's sound; `dt` is the time since the last
    // tick, at most 3 s.
    void hlidejSystem(double ted, double dt);
    void uspaniSystem();
    void probuzeniSystem();

public:
    // The reactions to changing sources and devices; each runs on the
    // control queue of the track it names.
    void zmenaZdroju(Stopa stopa);
    void uklidZdroju(Stopa stopa);
    void zmenaVychozihoZarizeni(Stopa stopa, const QString& duvod);
    bool cekaCerstvyZdroj(Stopa stopa);
    void restartuj(Stopa stopa, const QString& duvod, std::optional<bool> mrtvy);
    // Schedules a restart `za` s from now; an earlier urgent one is not
    // pushed back. With jenKdyzTreba the restart is skipped when the newest
    // source still fits.
    void naplanujRestart(Stopa stopa, const QString& duvod, double za, bool jenKdyzTreba);
    std::optional<Nesedi> micNesedi(const NahravacMicZdroj& zdroj);
    std::optional<Nesedi> systemNesedi(const NahravacSystemZdroj& zdroj);

private:
    void naplanovanyRestart(Stopa stopa, const QString& duvod);

    // The server as the recorder asks it: each watchdog tick reads it once
    // and answers all its questions from that read.
    const std::shared_ptr<ZvukovySystemSeSnimky> zvuk_;
    const std::shared_ptr<Zivot> zivot_;

    const ZdrojSpanku zdrojSpanku_;

    // Main thread.
    bool bezi_ = false;
    bool ukonceno_ = false;
    std::unique_ptr<ZdrojObnoveni> spanek_;

    // Guards only these, for short reads and writes; never held while
    // calling into a track, a device or a callback.
    mutable Mutex zamek_;
    struct Nazvy {
        std::optional<QString> vstup;
        std::optional<QString> vystup;
    } nazvy_ KVELO_GUARDED_BY(zamek_);
    std::set<QString> nahlaseno_ KVELO_GUARDED_BY(zamek_);
    int generace_ KVELO_GUARDED_BY(zamek_) = 0;
    std::vector<std::shared_ptr<NahravacStopa>> otevreneStopy_ KVELO_GUARDED_BY(zamek_);

    // Microphone side (its control queue).
    std::shared_ptr<NahravacMikrofon> mikrofon_;
    std::unique_ptr<OdberZvuku> odber_;
    NahravacHlidaniSpanku spanekMic_;
    std::optional<std::pair<bool, NahravacSelhaniIOProc>> micPredSpankem_;
    NahravacNulyMic nulyMic_;
    HostCas videnySpanekMic_ = 0;

    // Computer-sound side (its control queue).
    std::shared_ptr<NahravacSystem> system_;
    int generaceSystemu_ = -1;
    NahravacHlidaniNul hlidaniNul_;
    double posledniHlidaniSystemu_ = 0;
    NahravacHlidaniSpanku spanekSystem_;
    HostCas videnySpanekSystem_ = 0;

    // Listener queue: the defaults last seen, to tell which one changed.
    std::optional<quint32> videnyVstup_;
    std::optional<quint32> videnyVystup_;

    // Queues last: destroyed first, they run what is left while the fields
    // above still exist (and find the recorder gone).
    std::unique_ptr<SeriovaFronta> posluchac_;
    std::unique_ptr<NahravacRizeni> rizeniMic_;
    std::unique_ptr<NahravacRizeni> rizeniSystem_;
};

// A sine of `frekvence` Hz and `amplituda` in `snimku` frames of `format`
// (float), the same sample in every channel; `faze` carries the phase in
// radians from one call to the next. For the self-tests.
BufferPcm nahravacSinus(const FormatZvuku& format, std::int64_t snimku, float amplituda,
                        double frekvence, double& faze);

}  // namespace kvelo
