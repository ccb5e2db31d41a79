#include "core/Identita.h"

#include "core/Balicek.h"
#include "core/Cesty.h"
#include "core/PromennaKvelo.h"

#include <QDir>

namespace kvelo::Identita {

namespace {

// Spaces and tabs only: a line break inside the value is kept, so a broken
// information list shows up instead of being silently repaired.
QString orizniMezery(const QString& text) {
    qsizetype zacatek = 0;
    qsizetype konec = text.size();
    const auto jeMezera = [](QChar z) { return z == u' ' || z == u'\t'; };
    while (zacatek < konec && jeMezera(text.at(zacatek))) {
        ++zacatek;
    }
    while (konec > zacatek && jeMezera(text.at(konec - 1))) {
        --konec;
    }
    return text.mid(zacatek, konec - zacatek);
}

}  // namespace

QString vychoziProdukcniID() {
    return QStringLiteral("com.kvelo.mac");
}

QString produkcniIDZ(const std::optional<QString>& hodnota) {
    if (hodnota) {
        const QString id = orizniMezery(*hodnota);
        if (!id.isEmpty()) {
            return id;
        }
    }
    return vychoziProdukcniID();
}

QString produkcniID() {
    static const QString id = produkcniIDZ(Balicek::informace(QStringLiteral("ZXProdukcniID")));
    return id;
}

QString stareID() {
    return QStringLiteral("cz.dilna.kvelo");
}

bool jeOstra(const std::optional<QString>& bundleID, const QString& produkcni) {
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
    if (!jeOstra()) {
        if (const auto testovaci = promennaKvelo("KVELO_TEST_DOMOV")) {
            return QDir::cleanPath(*testovaci);
        }
    }
    return Cesty::home();
}

}  // namespace kvelo::Identita
