#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace kvelo {

// The JSON-RPC 2.0 core of the MCP server: one input line in, at most one
// reply out. Every method works from the first line on, "initialize" may come
// again, and no input stops it: malformed messages get their error replies,
// notifications and the client's own responses get none. The only state kept
// from one message to the next is the client's name, for the journal.
class MCPJadro {
public:
    // The protocol versions "initialize" negotiates, newest first; the first
    // is also the answer to a version the server does not know.
    static const QStringList& verze();
    // Every version the server reports, the per-request one first.
    static const QStringList& vsechnyVerze();

    static QJsonObject serverInfo();
    static QJsonObject schopnosti();
    // The guidance clients receive; reads the transcripts folder and the
    // read-only setting each time.
    static QString instrukce();

    // The reply to one trimmed input line: an object, an array of objects
    // (a batch) or nothing.
    std::optional<QJsonValue> zpracujRadek(const QString& radek);
    std::optional<QJsonObject> zpracujZpravu(const QJsonValue& zprava);
    // The reply to `radek` as the line to write, in compact JSON. A numeric
    // request id is written exactly as the request wrote it: parsed into a
    // double, an id of more digits than a double holds would come back
    // changed, and the client could not match the reply. A reply that JSON
    // cannot carry (a number that is not finite, anything but an object or
    // an array of objects) is logged and becomes the internal error -32603
    // with the reply's id.
    static QByteArray zapisOdpoved(const QJsonValue& odpoved, const QString& radek);
    QJsonObject initialize(const QJsonObject& params);

    static QJsonObject chyba(const std::optional<QJsonValue>& id, int kod, const QString& zprava,
                             const std::optional<QJsonValue>& data = std::nullopt);

    // Remembers the title of a client description, else its name; a
    // description without a usable name changes nothing.
    void zapamatujKlienta(const QJsonObject& popis);
    const std::optional<QString>& klient() const { return klient_; }

private:
    QJsonObject vysledek(const QString& metoda, const QJsonObject& params);
    QJsonObject discover(const QJsonObject& params);

    std::optional<QString> klient_;
};

}  // namespace kvelo
