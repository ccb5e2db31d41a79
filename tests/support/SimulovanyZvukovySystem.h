#pragma once

#include "platform/zvuk/ZvukovySystem.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace kvelo::test {

// A sound server in memory for tests: devices appear and vanish, defaults
// change, inputs (and outputs' monitors) deliver a tone, zeros or nothing,
// and starts fail with the statuses a test chooses. Streams deliver only
// when the test calls dodej(), on the test's thread, stamped with host times
// of the installed clock that run on by the frames delivered. Thread-safe.
// What a simulated device delivers to the streams that record it.
struct SimulovanySignal {
    enum class Druh { ton, nuly, nic };
    Druh druh = Druh::ton;
    double frekvence = 440;
    float amplituda = 0.5F;
};

class SimulovanyZvukovySystem final : public ZvukovySystem {
public:
    using Signal = SimulovanySignal;

    SimulovanyZvukovySystem() = default;
    ~SimulovanyZvukovySystem() override;

    // Adds a device (its id is kept when not 0, else one is given) and
    // returns its id; subscribers learn that it appeared.
    quint32 pridej(ZvukovyPristroj pristroj, Signal signal = {});
    // An input ("Mikrofon", 48 kHz mono) or an output ("Výstup", 48 kHz
    // stereo) with the given transport.
    static ZvukovyPristroj vstup(const QString& uid, PrenosZvuku prenos = PrenosZvuku::usb);
    static ZvukovyPristroj vystup(const QString& uid, PrenosZvuku prenos = PrenosZvuku::usb);
    // Removes it: its streams end without a word, as a server's do, and
    // subscribers learn that it vanished. A default it was becomes none.
    void odeber(quint32 id);
    // Replaces its facts (the id stays) and tells subscribers.
    void zmen(const ZvukovyPristroj& pristroj);
    void nastavSignal(quint32 id, Signal signal);
    // Sets the defaults (0: none) and tells subscribers.
    void nastavVychozi(std::optional<quint32> vstup, std::optional<quint32> vystup);
    // The next `kolikrat` starts on `zarizeni` (0: on any device) fail with
    // `stav`.
    void selzeStart(std::int32_t stav, int kolikrat = 1, quint32 zarizeni = 0);
    // The server does not answer: every question answers nothing and every
    // start fails with stavBezObjektu.
    void nedostupny(bool ano);
    void nastavPovoleni(PovoleniZachytu stav);
    // Another process plays sound (a running playback stream of a foreign
    // pid is listed) or not.
    void nastavCiziPrehravani(bool ano);
    // Whether a permission question can go out, and the answer it gets at
    // once (none: it never comes).
    void nastavZadost(bool lzeZadat, std::optional<bool> odpoved);

    // Delivers `sekund` of every running stream's signal, in deliveries of
    // the stream's requested size.
    void dodej(double sekund);

    // What runs now, for checks that nothing was left behind.
    int pocetZaznamu() const;
    int pocetOdberu() const;
    // Every start asked for, failed ones included.
    int pocetStartu() const;
    // Every question about the devices, the defaults and the streams: one
    // for each of the reads below, the combined one included.
    int pocetDotazu() const;

    // ZvukovySystem
    std::optional<std::vector<ZvukoveZarizeni>> zarizeni() override;
    std::optional<std::vector<ZvukovyProud>> proudy() override;
    std::optional<std::vector<ZvukovyPristroj>> pristroje() override;
    std::optional<quint32> vychoziVstup() override;
    std::optional<quint32> vychoziVystup() override;
    std::optional<StavPristroju> stavPristroju() override;
    std::unique_ptr<OdberZvuku> sleduj(NaZmenu naZmenu) override;
    StartZaznamu zaznamenej(const PozadavekZaznamu& pozadavek, NaData naData) override;
    PovoleniZachytu povoleniZachytu() override;
    bool pozadejOPovoleni(std::function<void(bool)> odpoved) override;

private:
    class Odber;
    class Zaznam;
    struct Proud {
        quint32 zarizeni = 0;
        bool sledujeVychozi = false;
        // Records an output's monitor.
        bool monitor = false;
        double frekvence = 0;
        int kanaly = 0;
        std::int64_t naDodavku = 0;
        std::int64_t dodano = 0;
        std::uint64_t zacatek = 0;
        double faze = 0;
        NaData naData;
    };
    struct Pristroj {
        ZvukovyPristroj fakta;
        Signal signal;
    };
    struct Selhani {
        std::int32_t stav;
        int kolikrat;
        quint32 zarizeni;
    };

    void oznam(const ZmenaZvuku& zmena);
    void zrus(int cislo);
    bool bezi(int cislo) const;
    void zrusOdber(int cislo);
    // Under the lock: outputs first, then inputs.
    std::vector<ZvukovyPristroj> seznam() const;
    // Under the lock: the default output for a monitor, else the default
    // input.
    std::optional<quint32> vychozi(bool monitor) const { return monitor ? vystup_ : vstup_; }

    mutable std::mutex zamek_;
    // Held while callbacks run, so that a destroyed stream or subscription
    // never sees one afterwards.
    mutable std::recursive_mutex volani_;
    std::vector<Pristroj> pristroje_;
    std::optional<quint32> vstup_;
    std::optional<quint32> vystup_;
    quint32 dalsiId_ = 100;
    int dalsiCislo_ = 1;
    std::map<int, Proud> proudy_;
    std::map<int, NaZmenu> odbery_;
    std::vector<Selhani> selhani_;
    bool nedostupny_ = false;
    PovoleniZachytu povoleni_ = PovoleniZachytu::povoleno;
    bool ciziPrehravani_ = false;
    bool lzeZadat_ = false;
    std::optional<bool> odpoved_;
    int startu_ = 0;
    int dotazu_ = 0;
};

}  // namespace kvelo::test
