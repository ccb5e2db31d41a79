#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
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

    // The most messages of one batch that are handled; each later request
    // is answered with an error. A line of 4 MB holds tens of thousands of
    // tool calls, each of which may answer with a whole transcript.
    static constexpr qsizetype nejviceVDavce = 100;

    // The replies to one trimmed input line, each handed to `odpoved` as it
    // is made, in the order of the requests, with whether the line was a
    // batch; none for a line that gets no reply. A batch's replies are never
    // held together: written as they come, a long batch costs the memory of
    // its longest reply.
    void zpracujRadek(const QString& radek,
                      const std::function<void(const QJsonObject&, bool davka)>& odpoved);
    // The same as one value: an object, an array of objects (a batch) or
    // nothing.
    std::optional<QJsonValue> zpracujRadek(const QString& radek);
    std::optional<QJsonObject> zpracujZpravu(const QJsonValue& zprava);

    // Writes the replies to one input line in compact JSON as they come:
    // `vystup` gets a batch's "[" with its first reply, each further reply
    // after its ",", and at the end the "]" and `konec`. A numeric request
    // id is written exactly as the request wrote it: parsed into a double,
    // an id of more digits than a double holds would come back changed, and
    // the client could not match the reply. A reply that JSON cannot carry
    // (a number that is not finite) is logged and becomes the internal error
    // -32603 with the reply's id.
    class Zapis {
    public:
        Zapis(const QString& radek, std::function<void(const QByteArray&)> vystup,
              QByteArray konec);
        void pridej(const QJsonObject& odpoved, bool davka);
        // Ends the reply; writes nothing when there was none.
        void dokonci();

    private:
        QByteArray objekt(const QJsonObject& o);

        QByteArray radek_;
        std::function<void(const QByteArray&)> vystup_;
        QByteArray konec_;
        // The raw ids of the line's messages, read at the first numeric id.
        std::optional<QList<std::optional<QByteArray>>> surova_;
        qsizetype dalsi_ = 0;
        qsizetype zapsano_ = 0;
        bool davka_ = false;
    };

    // The reply to `radek` as the line to write, in compact JSON, without
    // its line feed. Anything but an object or an array of objects is logged
    // and becomes the internal error -32603.
    static QByteArray zapisOdpoved(const QJsonValue& odpoved, const QString& radek);
    QJsonObject initialize(const QJsonObject& params);

    static QJsonObject chyba(const std::optional<QJsonValue>& id, int kod, const QString& zprava,
                             const std::optional<QJsonValue>& data = std::nullopt);

    // Remembers the title of a client description, else its name; a
    // description without a usable name changes nothing.
    void zapamatujKlienta(const QJsonObject& popis);
    const std::optional<QString>& klient() const { return klient_; }

private:
    // `provest` false: a request past the batch's limit, checked as every
    // message is but answered with an error instead of being handled.
    std::optional<QJsonObject> zpracujZpravu(const QJsonValue& zprava, bool provest);
    QJsonObject vysledek(const QString& metoda, const QJsonObject& params);
    QJsonObject discover(const QJsonObject& params);

    std::optional<QString> klient_;
};

}  // namespace kvelo
