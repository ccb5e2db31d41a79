#pragma once

#include "updates/SpravceAktualizaci.h"

#include <functional>

namespace kvelo {

class OvladacUkonceni;
class ZverejnenyStav;

// The application's updates as the user meets them: a waiting release is
// published for the popover, an installed one quits the application without
// asking, and the check by hand, which the popover and the main menu offer,
// may start only when this build takes updates and no run is under way.
// Main thread.
class OvladacAktualizaci {
public:
    // Whether this build takes updates: only the production build, with an
    // update feed and its key configured.
    static bool sestaveniBereAktualizace();

    // `nabizi`: whether this build takes updates, sestaveniBereAktualizace()
    // unless a test says otherwise.
    OvladacAktualizaci(ZverejnenyStav& stav, OvladacUkonceni& ukonceni,
                       std::function<bool()> nabizi = {});

    // Starts the schedule of checks. Once.
    void spust();
    void zkontrolujRucne();
    // Whether the check by hand may start now.
    bool lzeZkontrolovat() const;

private:
    std::function<bool()> nabizi_;
    SpravceAktualizaci spravce_;
};

}  // namespace kvelo
