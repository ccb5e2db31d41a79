#pragma once

#include "recorder/NahravacHlidace.h"
#include "recorder/NahravacMicZdroj.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kvelo {

class NahravacStopa;
class SeriovaFronta;

// The microphone side of the recorder: chooses the input, starts, restarts
// and stops the sources that feed the microphone track, with the fallback to
// an engine source and to the built-in input.
//
// Everything here runs on the microphone's control queue (the recorder's
// "com.kvelo.mac.nahravac.mic"), except the capture callbacks, which only
// hand buffers to the track, and the listeners, which run on the listener
// queue and only queue work onto the control queue. The recorder reads and
// resets the public state on the same queue.
class NahravacMikrofon : public std::enable_shared_from_this<NahravacMikrofon> {
public:
    // What the microphone side needs of the recorder. Every member is set.
    struct Vazby {
        std::shared_ptr<ZvukovySystem> zvuk;
        // The listener queue ("com.kvelo.mac.nahravac.posluchac").
        SeriovaFronta* posluchac = nullptr;
        // Queues a task on the control queue, now or `za` seconds later.
        std::function<void(std::function<void()>)> naRizeni;
        std::function<void(double za, std::function<void()>)> pozdeji;
        // The control unit is active.
        std::function<bool()> aktivni;
        // A restart of the microphone is scheduled.
        std::function<bool()> restartNaplanovan;
        // The recorder's generation, read under its lock.
        std::function<int()> generace;
        // Reports a problem to the user once per recording.
        std::function<void(const QString&)> nahlas;
        // Sets the recorded name of the input in use.
        std::function<void(const QString&)> nastavNazevVstupu;
        // The name of the input as the recorder shows it.
        std::function<QString()> nazevVstupu;
        // Schedules a restart of the microphone track.
        std::function<void(const QString& duvod, double za, bool jenKdyzTreba)> naplanujRestart;
        // Schedules, on the computer-sound control queue, a restart of that
        // track.
        std::function<void(const QString& duvod, double za, bool jenKdyzTreba)>
            naplanujRestartSystemu;
        // Restarts the microphone track now.
        std::function<void(const QString& duvod, std::optional<bool> mrtvy)> restartuj;
        // The reason why the source's data no longer fit its device, when
        // they must not be written any more; absent otherwise.
        std::function<std::optional<QString>(const NahravacMicZdroj&)> neplatnaData;
        // Stops and removes the sources that ended.
        std::function<void()> uklidZdroju;
        // The settings switch that makes the microphone use the engine.
        std::function<bool()> vynutitEngine;
    };

    using Zdroj = std::shared_ptr<NahravacMicZdroj>;

    explicit NahravacMikrofon(Vazby vazby);
    // Stops every source still running.
    ~NahravacMikrofon();

    NahravacMikrofon(const NahravacMikrofon&) = delete;
    NahravacMikrofon& operator=(const NahravacMikrofon&) = delete;

    // Clears the state for a new recording into `stopa` and reads the
    // engine switch.
    void zacni(std::shared_ptr<NahravacStopa> stopa);
    // Stops every source and closes the track; the state stays for reading.
    void ukonci();

    // The input device to capture.
    std::optional<quint32> cilovyVstup();
    // Starts one new source; throws NahravacChyba.
    void spustMikrofon();
    Zdroj zalozMicIOProc(quint32 zarizeni, const std::shared_ptr<NahravacStopa>& stopa);
    Zdroj zalozMicEngine(const std::shared_ptr<NahravacStopa>& stopa);
    void ohlasSpusteniMic(const NahravacMicZdroj& zdroj);
    // The newest live source, or none.
    Zdroj zivyMic(const NahravacStopa& stopa);
    // Stops one source and releases what it holds; when it returns, no
    // callback of the source runs any more.
    void zastavMic(NahravacMicZdroj& zdroj);
    // The microphone half of a track restart.
    void restartujMic(std::optional<bool> mrtvy);

    // Reactions, queued on the control queue by the listeners and callbacks.
    void zmenaZarizeni(int id, const QString& duvod);
    void zmenaKonfigurace(int id);
    void nesediFormat(int id);

    // State of the recording, on the control queue only.
    std::shared_ptr<NahravacStopa> stopaMic;
    std::vector<Zdroj> micZdroje;
    bool vestavenyMic = false;
    bool micPresEngine = false;
    NahravacSelhaniIOProc selhaniIOProc;
    bool ioProcDodal = false;
    NahravacMrtvyMic mrtvyMic;
    int selhaniMic = 0;
    double posledniPokusMic = 0;

private:
    Zdroj najdi(int id) const;
    bool platny(const Zdroj& zdroj) const;

    Vazby v_;
};

}  // namespace kvelo
