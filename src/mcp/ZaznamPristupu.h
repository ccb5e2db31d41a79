#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// One record of the AI access journal: when, which client, which tool or
// prompt, which transcripts (ids only, never titles or text) and how it ended.
struct ZaznamPristupu {
    // ISO 8601 in UTC without fractions, e.g. 2026-11-18T14:30:00Z.
    QString cas;
    std::optional<QString> klient;
    // The tool name, or "prompt:" and the prompt's name.
    QString nastroj;
    QStringList ids;
    // Distinct valid ids touched, before the list was cut.
    int pocet = 0;
    // "ok", "chyba", "duverny", "jen-cist" or a tool's own word.
    QString vysledek;

    friend bool operator==(const ZaznamPristupu&, const ZaznamPristupu&) = default;

    // The moment of `cas`, nothing when it does not parse.
    std::optional<QDateTime> datum() const;

    QJsonObject json() const;
    // One journal line without its line feed; nothing unless it is a JSON
    // object with every key but "klient", each of its type.
    static std::optional<ZaznamPristupu> zRadku(const QByteArray& radek);
};

}  // namespace kvelo
