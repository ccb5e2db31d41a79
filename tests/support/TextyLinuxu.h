/*
 * Matches a text against a fixed list of patterns and builds one string from the reason, the
 * matched fragment and the whole text. The list is built on the first call and kept for later
 * ones.
 */
#pragma once

#include <QRegularExpression>
#include <QString>

#include <optional>
#include <vector>

namespace kvelo::test {

// What a user text must not say on Linux: the first offending fragment with
// why, none for a good text.
inline std::optional<QString> nelinuxove(const QString& text) {
    struct Zakaz {
        QRegularExpression vzor;
        const char* proc;
    };
    // The Unicode option makes í a word character for \b; without it "Macík" would match as "Mac".
    static const std::vector<Zakaz> zakazy{
        {QRegularExpression(QStringLiteral("\\bMac(u|em|y|ích|ech|ům)?\\b"),
                            QRegularExpression::UseUnicodePropertiesOption),
         "the computer is a počítač"},
        {QRegularExpression(QStringLiteral("macOS")), "no macOS on Linux"},
        {QRegularExpression(QStringLiteral("[⌘⌥⌃⇧]")), "keys as the desktop writes them"},
        {QRegularExpression(QStringLiteral("Finder")), "the file manager is a správce souborů"},
        {QRegularExpression(QStringLiteral("iCloud")),
         "no iCloud on Linux: a synchronizační služba keeps the files"},
        {QRegularExpression(QStringLiteral("FaceTim|AirDrop|\\bMail\\b|Zprávy")),
         "macOS-only applications"},
        {QRegularExpression(QStringLiteral("Soukromí a zabezpečení|Nahrávání obrazovky|"
                                           "Nahrávání systémového zvuku")),
         "Linux has no capture permissions"},
    };
    // The order of the list decides, not the place in the text: "macOS na Macu" is reported for
    // "Macu", because the first pattern is case-sensitive and passes over "macOS".
    for (const Zakaz& z : zakazy) {
        const QRegularExpressionMatch m = z.vzor.match(text);
        if (m.hasMatch()) {
            return QString::fromUtf8(z.proc) + QStringLiteral(": „") + m.captured() +
                   QStringLiteral("“ in ") + text;
        }
    }
    return std::nullopt;
}

}  // namespace kvelo::test
