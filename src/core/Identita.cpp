/*
 * Decides whether this is a production build by comparing the bundle identifier with the
 * production one from the information list. That answer controls both the check for real user data
 * and whether the home folder may be redirected.
 */
#include "core/Identita.h"

#include "core/Balicek.h"
#include "core/Cesty.h"
#include "core/PromennaKvelo.h"
#include "core/Unicode.h"

#include <QDir>

namespace kvelo::Identita {

QString vychoziProdukcniID() {
    return QStringLiteral("com.kvelo.mac");
}

QString produkcniIDZ(const std::optional<QString>& hodnota) {
    if (hodnota) {
        // A line break inside the value is kept, so a broken information
        // list shows up instead of being silently repaired.
        const QString id = Unicode::orizniMezery(*hodnota);
        if (!id.isEmpty()) {
            return id;
        }
    }
    return vychoziProdukcniID();
}

QString produkcniID() {
    // Initialized by the first caller, even when several threads arrive together; later calls
    // return the same identifier.
    static const QString id = produkcniIDZ(Balicek::informace(QStringLiteral("ZXProdukcniID")));
    return id;
}

QString stareID() {
    return QStringLiteral("cz.dilna.kvelo");
}

bool jeOstra(const std::optional<QString>& bundleID, const QString& produkcni) {
    // A missing identifier counts as not production, so such a build still honours
    // KVELO_TEST_DOMOV.
    return bundleID && *bundleID == produkcni;
}

bool jeOstra() {
    return jeOstra(Balicek::identifikator(), produkcniID());
}

bool ostryProvoz() {
    return jeOstra() && !promennaKvelo("KVELO_NASTAVENI") && !promennaKvelo("KVELO_PODPORA") &&
           !promennaKvelo("KVELO_KNIHOVNA");
}

QString domov() {
    // A production build never consults the variable.
    if (!jeOstra()) {
        if (const auto testovaci = promennaKvelo("KVELO_TEST_DOMOV")) {
            return QDir::cleanPath(*testovaci);
        }
    }
    return Cesty::home();
}

}  // namespace kvelo::Identita
