#include "store/DoLogu.h"

#include "core/Cesty.h"
#include "core/LogCisteni.h"
#include "core/Unicode.h"
#include "store/Projekt.h"

#include <QFileInfo>

namespace kvelo::DoLogu {

QString nazev(const std::optional<QString>& nazev) {
    if (!nazev || nazev->isEmpty()) {
        return QStringLiteral("bez názvu");
    }
    return QStringLiteral("název %1 znaků").arg(Unicode::pocetZnaku(*nazev));
}

QString projekt(const std::optional<QString>& projekt) {
    if (!projekt || projekt->isEmpty() || *projekt == Projekt::nezarazeno) {
        return QStringLiteral("nezařazeno");
    }
    return QStringLiteral("zařazeno do projektu");
}

QString soubor(const QString& cesta) {
    const QString pripona = QFileInfo(cesta).suffix();
    if (pripona.isEmpty()) {
        return QStringLiteral("soubor");
    }
    return QStringLiteral("soubor .") + pripona.toLower();
}

QString cesta(const QString& cesta) {
    return LogCisteni::ocisti(QFileInfo(cesta).path(), Cesty::home(), std::nullopt, true) +
           QStringLiteral("/…");
}

QString text(const QString& text) {
    return QString::number(text.toUtf8().size()) + QStringLiteral(" B");
}

}  // namespace kvelo::DoLogu
