#pragma once

#include "core/RezimDetekce.h"
#include "detection/DetektorHovoru.h"
#include "store/Seance.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <cstdint>
#include <optional>

// The control decisions that need no state: which picture the status icon
// shows, what follows when a detected call ends while another runs, whether
// the wizard's test recording becomes a call's recording, and whether a quit
// request comes from the system ending the session. Each depends on its
// arguments only, so every decision can be checked without a recorder, a
// detector or a window.
namespace kvelo::Rizeni {

struct StavIkony {
    enum class Druh {
        necinna,       // idle
        nabidka,       // a call is offered
        upozorneni,    // a warning (yellow triangle)
        nepripraveno,  // recording is not possible now (red triangle)
        nahravani,     // recording; `problem` marks a warning or readiness problem
        zpracovani,    // processing; `postup` of the recording in processing
    };

    Druh druh = Druh::necinna;
    bool problem = false;
    std::optional<double> postup;
    // Idle, with recordings that wait for the speech model: nothing is
    // being processed until it arrives.
    bool cekaNaModel = false;

    static StavIkony nahravani(bool problem) { return {Druh::nahravani, problem, std::nullopt}; }
    static StavIkony zpracovani(std::optional<double> postup) {
        return {Druh::zpracovani, false, postup};
    }

    bool operator==(const StavIkony&) const = default;
};

// The follow-up after a detected call ended.
struct Navazani {
    enum class Druh {
        nahrat,     // record `hovor` at once
        nabidnout,  // offer `hovor`
        nic,
    };

    Druh druh = Druh::nic;
    std::optional<ZjistenyHovor> hovor;

    static Navazani nahrat(const ZjistenyHovor& h) { return {Druh::nahrat, h}; }
    static Navazani nabidnout(const ZjistenyHovor& h) { return {Druh::nabidnout, h}; }
    static Navazani nic() { return {}; }

    bool operator==(const Navazani&) const = default;
};

// `nepripraveno`: a permission is missing or the readiness problem is
// serious; `drobnost`: a minor readiness problem (little disk space, no
// microphone).
StavIkony stavIkony(bool nahrava, bool nabidka, bool upozorneni, const QList<Seance>& zpracovavane,
                    bool problemModelu, bool nepripraveno, bool drobnost);

// `skoncil` ended; `aktivni` is the call the detector still holds.
Navazani navazani(const ZjistenyHovor& skoncil, const std::optional<ZjistenyHovor>& aktivni,
                  RezimDetekce rezim, const QStringList& vzdy, const QStringList& nikdy,
                  const QSet<QString>& odmitnuto);

bool zkusebniPokracujeJakoHovor(const ZjistenyHovor& hovor, RezimDetekce rezim,
                                const QStringList& vzdy, const QStringList& nikdy,
                                const QSet<QString>& odmitnuto);

// A four-character quit-reason code ("logo" → 'logo').
constexpr std::uint32_t kod(const char (&znaky)[5]) {
    return (std::uint32_t(std::uint8_t(znaky[0])) << 24) |
           (std::uint32_t(std::uint8_t(znaky[1])) << 16) |
           (std::uint32_t(std::uint8_t(znaky[2])) << 8) | std::uint32_t(std::uint8_t(znaky[3]));
}

// True for the reasons of the system logging out, restarting or shutting
// down; the session's own quit sources report them as these codes.
bool ukonceniSystemem(std::optional<std::uint32_t> duvod);

}  // namespace kvelo::Rizeni
