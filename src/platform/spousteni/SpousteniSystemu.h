#pragma once

#include "platform/spousteni/PolozkaPlochy.h"

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace kvelo {

// The state of the login item as the desktop reports it.
enum class StavSpousteni { zapnuto, vypnuto, cekaNaSchvaleni };

// The case's name: "zapnuto", "vypnuto", "cekaNaSchvaleni".
QString nazevStavu(StavSpousteni stav);

// What the autostart entry holds, beyond on and off: the desktop's start-up
// settings switch an entry off by keeping it in place, hidden or disabled,
// and an entry may start another program than this one (a copy that
// moved, or one the user edited).
struct PolozkaSpousteni {
    enum class Druh { zadna, zapnuta, skryta, vypnutaPlochou, jinyProgram };
    Druh druh = Druh::zadna;
    // The entry's file.
    QString soubor;
    // jinyProgram: the program its Exec= names first; empty without Exec=.
    QString program;

    // zapnuto only for an entry that starts this program.
    StavSpousteni stav() const;
    friend bool operator==(const PolozkaSpousteni&, const PolozkaSpousteni&) = default;
};

// Registering or unregistering failed; `what()` is the reason for the user.
class ChybaSpousteniPoPrihlaseni : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The desktop's service that starts the application at login.
class SpousteniSystemu {
public:
    virtual ~SpousteniSystemu() = default;
    virtual StavSpousteni stav() const = 0;
    // The entry behind the state, for a service that has one.
    virtual std::optional<PolozkaSpousteni> polozka() const { return std::nullopt; }
    // Both throw ChybaSpousteniPoPrihlaseni.
    virtual void zapni() = 0;
    virtual void vypni() = 0;
    virtual void otevriNastaveni() = 0;
};

// The XDG autostart entry <config>/autostart/<identifikator>.desktop that
// starts `program` at login. On this desktop nothing waits for approval:
// the state is zapnuto for an entry that starts `program` and is neither
// hidden nor disabled, vypnuto otherwise.
std::unique_ptr<SpousteniSystemu> spousteniAutostart(const QString& slozkaKonfigurace,
                                                     const QString& identifikator,
                                                     const QString& program);

}  // namespace kvelo
