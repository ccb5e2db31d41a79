#include "main/OddelenaData.h"

#include "core/Balicek.h"
#include "core/Cesty.h"
#include "core/Identita.h"
#include "core/PromennaKvelo.h"
#include "core/TestovaciBeh.h"
#include "main/Vypis.h"

#include <cstdlib>

namespace kvelo {

void vyzadujOddelenaData(const QString& volba, bool vzdy) {
    const QString knihovna = promennaKvelo("KVELO_KNIHOVNA")
                                 ? Cesty::prepisy()
                                 : Cesty::podpora() + QStringLiteral("/knihovna-neni-nastavena");
    const std::optional<QString> duvod = duvodOdmitnutiTestovacihoBehu(
        Balicek::identifikator(), QProcessEnvironment::systemEnvironment(), Cesty::podpora(),
        knihovna, Cesty::home(), Identita::produkcniID(), vzdy);
    if (duvod) {
        vypisChybu(QStringLiteral("Kvelo") + (volba.isEmpty() ? QString() : u' ' + volba) +
                   QStringLiteral(": ") + *duvod);
        std::exit(2);
    }
}

}  // namespace kvelo
