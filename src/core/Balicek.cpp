/*
 * Turns the build's constants into QStrings: an empty identifier becomes nullopt, the version is
 * handed over as it stands, and an information key is found by a linear scan whose first exact
 * match wins.
 */
#include "core/Balicek.h"

#include "core/BalicekInfo.h"

namespace kvelo::Balicek {

std::optional<QString> identifikator() {
    const QString id = QString::fromUtf8(BalicekInfo::identifikator);
    if (id.isEmpty()) {
        return std::nullopt;
    }
    return id;
}

QString verze() {
    return QString::fromUtf8(BalicekInfo::verze);
}

std::optional<QString> informace(const QString& klic) {
    for (const auto& polozka : BalicekInfo::informace) {
        if (klic == QLatin1String(polozka.klic)) {
            return QString::fromUtf8(polozka.hodnota);
        }
    }
    return std::nullopt;
}

}  // namespace kvelo::Balicek
