#pragma once

#include "recorder/OknoZvuku.h"

#include <optional>
#include <variant>

namespace kvelo {

// The forgotten-recording guard. After 10 minutes in which neither track had
// sound, or once the recording is 3 hours long (then every hour), it asks
// "Pořád nahráváš?"; unanswered for 5 minutes, it stops the recording. Times
// are seconds since the recording's start; a step more than `mezera` after
// the previous one is a gap (sleep, a stalled timer) that counts neither as
// silence nor as time to answer.
struct PojistkaZapomenute {
    static constexpr double limitTicha = 600;
    static constexpr double limitDelky = 10'800;
    static constexpr double limitOdpovedi = 300;
    static constexpr double klidPoOdpovedi = 1'800;
    static constexpr double dalsiDotazNaDelku = 3'600;
    static constexpr float prahMic = 0.04f;
    static constexpr float prahSystem = 0.05f;
    static constexpr double rezerva = 5;
    static constexpr float zivyRozsah = 0.2f;
    static constexpr double mezera = 5;

    enum class Duvod { ticho, delka };

    struct Zeptat {
        Duvod duvod;
        bool operator==(const Zeptat&) const = default;
    };
    struct Zastavit {
        std::optional<double> zpracovatDo;  // process only up to here
        bool operator==(const Zastavit&) const = default;
    };
    struct Nic {
        bool operator==(const Nic&) const = default;
    };
    struct ZrusitDotaz {
        bool operator==(const ZrusitDotaz&) const = default;
    };
    struct Pripomenout {
        bool operator==(const Pripomenout&) const = default;
    };
    using Akce = std::variant<Zeptat, Zastavit, Nic, ZrusitDotaz, Pripomenout>;

    explicit PojistkaZapomenute(double od = 0);

    Akce krok(double cas, float mic, float system, bool hlidatDelku);
    Akce krok(double cas, bool ticho);
    // The user answered keep recording.
    void potvrzeno(double cas);
    // The call is known to be live; true when a silence question was
    // withdrawn.
    bool zije(double cas);
    bool ptaSe() const { return dotazOd.has_value(); }
    static bool jeTicho(float mic, float system);

    OknoZvuku okno;
    double obsahDo;
    std::optional<double> dotazOd;
    Duvod duvod = Duvod::ticho;
    double neptatNaTichoDo = 0;
    double dalsiDelka;
    float nejtissi = 1.0f;
    float nejhlasitejsi = 0.0f;
    double minulyCas;
};

}  // namespace kvelo
