/*
 * Decides whether a run may go ahead with the data it is pointed at, and ends the process when it
 * may not. Both entry points gather the identifier, the environment and the paths, leave the
 * verdict to a function that returns a reason or nothing, and return to the caller only when the
 * run may continue.
 */
#include "main/OddelenaData.h"

#include "core/Balicek.h"
#include "core/Cesty.h"
#include "core/Identita.h"
#include "core/PromennaKvelo.h"
#include "core/TestovaciBeh.h"
#include "main/Rezim.h"
#include "main/Vypis.h"

#include <cstdlib>

namespace kvelo {

namespace {

[[noreturn]] void odmitni(const QString& volba, const QString& duvod) {
    vypisChybu(QStringLiteral("Kvelo") + (volba.isEmpty() ? QString() : u' ' + volba) +
               QStringLiteral(": ") + duvod);
    // Exit handlers and static destructors still run here, but the callers' local objects are not
    // destroyed.
    std::exit(2);
}

}  // namespace

void vyzadujOddelenaData(const QString& volba, bool vzdy) {
    // Without the variable the check gets a placeholder path under the support folder, and
    // Cesty::prepisy() is not asked at all.
    const QString knihovna = promennaKvelo("KVELO_KNIHOVNA")
                                 ? Cesty::prepisy()
                                 : Cesty::podpora() + QStringLiteral("/knihovna-neni-nastavena");
    const std::optional<QString> duvod = duvodOdmitnutiTestovacihoBehu(
        Balicek::identifikator(), QProcessEnvironment::systemEnvironment(), Cesty::podpora(),
        knihovna, Cesty::home(), Identita::produkcniID(), vzdy);
    if (duvod) {
        odmitni(volba, *duvod);
    }
}

void strazRezimu(const Rezim& rezim) {
    const QString volba = QString::fromUtf8(rezim.volba);
    switch (rezim.strazce) {
        case Strazce::oddelenaData:
        case Strazce::oddelenaDataVzdy:
            vyzadujOddelenaData(volba, rezim.strazce == Strazce::oddelenaDataVzdy);
            return;
        case Strazce::skutecnaDomena:
        case Strazce::ostraAplikace:
            if (const auto duvod = duvodOdmitnutiSkutecneDomeny(
                    Balicek::identifikator(), QProcessEnvironment::systemEnvironment(),
                    Identita::produkcniID())) {
                odmitni(volba, *duvod);
            }
            // ostraAplikace passes the same domain check first and then has one more condition of
            // its own.
            if (rezim.strazce == Strazce::ostraAplikace && !Identita::ostryProvoz()) {
                vypis(volba + QStringLiteral(": jen v nainstalované aplikaci"));
                std::exit(2);
            }
            return;
    }
}

}  // namespace kvelo
