#pragma once

#include <QString>

#include <optional>

namespace kvelo {

// What happens when a detected call ends or starts while a recording runs.
namespace KonecSchuzky {

inline constexpr double limitNavazani = 300;
inline constexpr double maxProdlouzeni = 10'800;

enum class PoKonci {
    zastavitANavazat,  // stop, then go on with the call that still runs
    doznivat,          // fade out
};
enum class PriZacatku {
    pokracovat,          // continue the same recording
    ukoncitAZacitNovou,  // end it and start a new one
    nic,                 // no fade-out is running
};

PoKonci poKonci(bool bezi);
PriZacatku priZacatku(const std::optional<QString>& doznivaBundleID, const QString& novyBundleID);

}  // namespace KonecSchuzky

// The meeting fade-out: after the application of a call stops using the
// microphone the recording goes on for 5 minutes, longer while the
// application still plays, but not beyond 3 hours after the end was first
// announced. Times are seconds since the recording's start.
struct DoznivaniSchuzky {
    std::optional<QString> bundleID;  // absent: no fade-out runs
    double konec = 0;                 // when the meeting's content ended
    double vyprsi = 0;
    double ohlasenyKonec = 0;

    bool operator==(const DoznivaniSchuzky&) const = default;

    void skoncila(const QString& bundle, double cas);
    KonecSchuzky::PriZacatku zacala(const QString& bundle);
    // Extends the wait while the application plays; true when extended.
    bool hraje(double cas);
    // The end of content, once, when the fade-out has expired.
    std::optional<double> vyprselo(double cas);
    void zrus() { bundleID.reset(); }

    bool bezi() const { return bundleID.has_value(); }
    std::optional<double> konecObsahu() const;
    std::optional<double> vyprsiV() const;
};

}  // namespace kvelo
