/*
 * Converts one access record to a JSON object and back from a journal line. Reading is strict: a
 * wrong type in one key rejects the whole line, so callers get a complete record or nothing. The
 * text of `cas` is not parsed on reading; datum does that on request.
 */
#include "mcp/ZaznamPristupu.h"

#include "mcp/DenikAI.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <limits>

namespace kvelo {

std::optional<QDateTime> ZaznamPristupu::datum() const {
    return DenikAI::zIso(cas);
}

QJsonObject ZaznamPristupu::json() const {
    QJsonObject o{{"cas", cas},
                  {"nastroj", nastroj},
                  {"ids", QJsonArray::fromStringList(ids)},
                  {"pocet", pocet},
                  {"vysledek", vysledek}};
    // The key is left out when there is no client; zRadku reads a missing key and a null alike.
    if (klient) {
        o.insert("klient", *klient);
    }
    return o;
}

std::optional<ZaznamPristupu> ZaznamPristupu::zRadku(const QByteArray& radek) {
    QJsonParseError chyba{};
    const QJsonDocument dokument = QJsonDocument::fromJson(radek, &chyba);
    if (chyba.error != QJsonParseError::NoError || !dokument.isObject()) {
        return std::nullopt;
    }
    const QJsonObject o = dokument.object();
    const QJsonValue cas = o.value("cas");
    const QJsonValue nastroj = o.value("nastroj");
    const QJsonValue ids = o.value("ids");
    const QJsonValue vysledek = o.value("vysledek");
    // CBOR values tell integers from fractions, so 2.5 is refused while 3 passes.
    const QCborValue pocet = QCborValue::fromJsonValue(o.value("pocet"));
    const QJsonValue klient = o.value("klient");
    // The upper bound lets the cast to int below keep the value.
    if (!cas.isString() || !nastroj.isString() || !ids.isArray() || !vysledek.isString() ||
        !pocet.isInteger() || pocet.toInteger() < 0 ||
        pocet.toInteger() > std::numeric_limits<int>::max() ||
        !(klient.isUndefined() || klient.isNull() || klient.isString())) {
        return std::nullopt;
    }
    ZaznamPristupu z;
    for (const QJsonValue& id : ids.toArray()) {
        if (!id.isString()) {
            return std::nullopt;
        }
        z.ids.append(id.toString());
    }
    z.cas = cas.toString();
    z.nastroj = nastroj.toString();
    z.vysledek = vysledek.toString();
    z.pocet = static_cast<int>(pocet.toInteger());
    if (klient.isString()) {
        z.klient = klient.toString();
    }
    return z;
}

}  // namespace kvelo
