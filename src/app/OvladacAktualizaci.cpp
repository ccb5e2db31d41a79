#include "app/OvladacAktualizaci.h"

#include "app/OvladacUkonceni.h"
#include "app/OvladacUpozorneni.h"
#include "app/ZverejnenyStav.h"
#include "app/popover/AkcePopoveru.h"

namespace kvelo {

OvladacAktualizaci::OvladacAktualizaci(ZverejnenyStav& stav, OvladacUkonceni& ukonceni,
                                       std::function<bool()> nabizi)
    : nabizi_(nabizi ? std::move(nabizi) : AkcePopoveru::vychozi().aktualizace),
      spravce_(SpravceAktualizaci::Hlaseni{
          [&stav](const QString& verze) { stav.setDostupnaAktualizace(verze); },
          [&ukonceni] { ukonceni.poInstalaciAktualizace(); },
          [](const QString& titulek, const QString& text) {
              OvladacUpozorneni::oznam(titulek, text);
          },
          [&stav] { stav.setDostupnaAktualizace(std::nullopt); }}) {}

void OvladacAktualizaci::spust() {
    spravce_.spust();
}

void OvladacAktualizaci::zkontrolujRucne() {
    spravce_.zkontrolujRucne();
}

bool OvladacAktualizaci::lzeZkontrolovat() const {
    return nabizi_() && spravce_.lzeZkontrolovat();
}

}  // namespace kvelo
