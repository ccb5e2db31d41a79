#pragma once

#include "recorder/NahravacSystemZdroj.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kvelo {

class NahravacStopa;
class SeriovaFronta;

// The computer-sound side of the recorder: builds the sources that record
// the default output's monitor into the computer-sound track, with retries,
// reports what fails and stops them.
//
// Everything here runs on the computer-sound control queue (the recorder's
// "com.kvelo.mac.nahravac.system"), except the capture callbacks, which only
// hand buffers to the track, and the listeners, which run on the listener
// queue and only queue work onto the control queue.
class NahravacSystem : public std::enable_shared_from_this<NahravacSystem> {
public:
    // What the computer-sound side needs of the recorder. Every member is set.
    struct Vazby {
        std::shared_ptr<ZvukovySystem> zvuk;
        SeriovaFronta* posluchac = nullptr;
        std::function<void(std::function<void()>)> naRizeni;
        std::function<void(double za, std::function<void()>)> pozdeji;
        // Blocks the control queue for a short pause.
        std::function<void(double sekund)> cekej;
        std::function<bool()> aktivni;
        std::function<bool()> restartNaplanovan;
        // The recording for which this side was started is still the
        // current one (the generations agree, read under the recorder's
        // lock).
        std::function<bool()> platnaGenerace;
        std::function<void(const QString&)> nahlas;
        // Sets the recorded name of the output in use.
        std::function<void(const QString&)> nastavNazevVystupu;
        std::function<void(const QString& duvod, double za, bool jenKdyzTreba)> naplanujRestart;
        std::function<void(const QString& duvod, std::optional<bool> mrtvy)> restartuj;
        // The reason why the source's data no longer fit, when they must not
        // be written any more; absent otherwise.
        std::function<std::optional<QString>(const NahravacSystemZdroj&)> neplatnaData;
        // A fresh source is awaited (and a restart may be skipped when not
        // needed); absent when the recorder can't tell.
        std::function<std::optional<bool>()> cekaCerstvyZdroj;
        // Clears the zero-signal watch.
        std::function<void()> vynulujHlidaniNul;
        // The settings switch that stops old sources before a rebuild.
        std::function<bool()> postaru;
    };

    using Zdroj = std::shared_ptr<NahravacSystemZdroj>;

    explicit NahravacSystem(Vazby vazby);
    // Stops every source still running.
    ~NahravacSystem();

    NahravacSystem(const NahravacSystem&) = delete;
    NahravacSystem& operator=(const NahravacSystem&) = delete;

    // Clears the state for a new recording into `stopa`.
    void zacni(std::shared_ptr<NahravacStopa> stopa);
    // Stops every source and closes the track.
    void ukonci();

    // Builds one new source with retries, records it and reports failures.
    void spustSystem();
    // Builds and starts one source; throws NahravacChyba.
    Zdroj zalozSystem(const std::shared_ptr<NahravacStopa>& stopa);
    void registrujPosluchaceSystemu(NahravacSystemZdroj& zdroj);
    // The newest source that writes now; none without a track.
    Zdroj systemBezici() const;
    // Ends the sources whose data no longer fit and returns them.
    std::vector<Zdroj> ukonciNeplatneSystemu();
    // Stops one source; when it returns, no callback of it runs any more.
    void zastavSystemZdroj(NahravacSystemZdroj& zdroj);

    // A listener's reaction, queued on the control queue.
    void zmenaZdroje(int id, const QString& duvod);

    // State of the recording, on the control queue only.
    std::shared_ptr<NahravacStopa> stopaSystem;
    std::vector<Zdroj> systemZdroje;
    double posledniPokusSystem = 0;
    std::optional<QString> vynechatHlavniPro;
    bool cekaNaPovoleni = false;
    int selhaniSystem = 0;
    bool systemNeniCoZkouset = false;

private:
    Zdroj najdi(int id) const;
    void selhalo(const std::exception& chyba);

    Vazby v_;
};

}  // namespace kvelo
