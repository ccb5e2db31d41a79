#include "store/DoLogu.h"

#include "core/Cesty.h"
#include "core/LogCisteni.h"
#include "core/Unicode.h"
#include "store/Projekt.h"

#include <QFileInfo>
#include <QRegularExpression>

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

QString pripona(const QString& cesta) {
    // The extension is part of a name someone else chose: only a short,
    // plain one says what kind of file it is; anything else could carry
    // words or line breaks into the log or a file name.
    static const QRegularExpression obycejna(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9]{1,10}")));
    const QString pripona = QFileInfo(cesta).suffix();
    return obycejna.match(pripona).hasMatch() ? pripona.toLower() : QString();
}

QString soubor(const QString& cesta) {
    const QString p = pripona(cesta);
    return p.isEmpty() ? QStringLiteral("soubor") : QStringLiteral("soubor .") + p;
}

QString cesta(const QString& cesta) {
    return LogCisteni::ocisti(QFileInfo(cesta).path(), Cesty::home(), std::nullopt, true) +
           QStringLiteral("/…");
}

QString text(const QString& text) {
    return QString::number(text.toUtf8().size()) + QStringLiteral(" B");
}

}  // namespace kvelo::DoLogu
