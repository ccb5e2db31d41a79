#include "core/HledaniClaude.h"

#include <QDir>

namespace kvelo::HledaniClaude {

QStringList znamaMista() {
    // Claude Code's own installer first (and its older place), then a
    // global npm install for the whole machine, then npm, Bun and Volta
    // with their folders in the home; a distribution's package last.
    return {QStringLiteral(".local/bin/claude"),     QStringLiteral(".claude/local/claude"),
            QStringLiteral("/usr/local/bin/claude"), QStringLiteral(".npm-global/bin/claude"),
            QStringLiteral(".bun/bin/claude"),       QStringLiteral(".volta/bin/claude"),
            QStringLiteral("/usr/bin/claude")};
}

std::optional<QString> najdi(const QString& domov, const std::optional<QString>& path,
                             const std::function<bool(const QString&)>& spustitelny) {
    QStringList kandidati;
    for (const QString& misto : znamaMista()) {
        kandidati << (QDir::isAbsolutePath(misto) ? misto : QDir(domov).filePath(misto));
    }
    for (const QString& slozka : path.value_or(QString()).split(u':', Qt::SkipEmptyParts)) {
        // A relative folder on PATH depends on where the application was
        // started from: never trusted.
        if (QDir::isAbsolutePath(slozka)) {
            kandidati << QDir(slozka).filePath(QStringLiteral("claude"));
        }
    }
    for (const QString& cesta : kandidati) {
        if (spustitelny(cesta)) {
            return cesta;
        }
    }
    return std::nullopt;
}

}  // namespace kvelo::HledaniClaude
