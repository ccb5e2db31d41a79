/*
 * Connects the update manager to the published state, the quitting and the notices through
 * callbacks, and passes the start and the manual check on to it.
 */
#include "app/OvladacAktualizaci.h"

#include "app/OvladacUkonceni.h"
#include "app/OvladacUpozorneni.h"
#include "app/ZverejnenyStav.h"
#include "core/Identita.h"
#include "updates/Aktualizace.h"

namespace kvelo {

bool OvladacAktualizaci::sestaveniBereAktualizace() {
    return Identita::ostryProvoz() && Aktualizace::kDispozici();
}

// The callbacks keep references to `stav` and `ukonceni`, so both must outlive this object. An
// empty `nabizi` is replaced by sestaveniBereAktualizace().
OvladacAktualizaci::OvladacAktualizaci(ZverejnenyStav& stav, OvladacUkonceni& ukonceni,
                                       std::function<bool()> nabizi)
    : nabizi_(nabizi ? std::move(nabizi) : &sestaveniBereAktualizace),
      spravce_(SpravceAktualizaci::Hlaseni{
          [&stav](const QString& verze) { stav.setDostupnaAktualizace(verze); },
          [&ukonceni] { ukonceni.poInstalaciAktualizace(); },
          [](const QString& titulek, const QString& text) {
              OvladacUpozorneni::oznam(titulek, text);
          },
          [&stav] { stav.setDostupnaAktualizace(std::nullopt); },
          [&stav] { return stav.bezListy(); }}) {}

void OvladacAktualizaci::spust() {
    spravce_.spust();
}

void OvladacAktualizaci::zkontrolujRucne() {
    spravce_.zkontrolujRucne();
}

bool OvladacAktualizaci::lzeZkontrolovat() const {
    // The build is asked first; when it takes no updates, the manager's own state does not matter.
    return nabizi_() && spravce_.lzeZkontrolovat();
}

}  // namespace kvelo
