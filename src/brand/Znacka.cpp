#include "brand/Znacka.h"

#include <QRegularExpression>

namespace kvelo::Znacka {

QString nazevZ(const std::optional<QString>& hodnota) {
    if (hodnota) {
        static const QRegularExpression okraje(QStringLiteral("^[ \\t]+|[ \\t]+$"));
        const QString nazev = QString(*hodnota).remove(okraje);
        if (!nazev.isEmpty()) {
            return nazev;
        }
    }
    return QStringLiteral("Kvelo");
}

QString nazev() {
    // The information list is fixed when the build is configured; this
    // library lies below the one that reads the whole list, so it is handed
    // the one value it needs.
    static const QString nazev = nazevZ(QString::fromUtf8(KVELO_CF_BUNDLE_NAME));
    return nazev;
}

QString podpora() {
    return QStringLiteral("podpora@kvelo.cz");
}

QStringList drivejsiNazvy() {
    return {QStringLiteral("Hovorník"), QStringLiteral("Hovornik")};
}

}  // namespace kvelo::Znacka
