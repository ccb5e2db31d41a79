/*
 * Turns one line of JSON-RPC text from an MCP client into the reply it gets, and that reply into
 * bytes. zpracujRadek parses the line and passes each message to zpracujZpravu, which checks its
 * envelope, picks the method through vysledek and turns exceptions into error replies.
 * zapisOdpoved is then called with the reply and the same line, because it takes numeric ids from
 * the line's raw text. The one state kept between messages here is klient_, the client's display
 * name, handed on to tool and prompt calls. A message without an id runs no method.
 */
#include "mcp/MCPJadro.h"

#include "core/Balicek.h"
#include "core/Cesty.h"
#include "core/Log.h"
#include "mcp/DenikAI.h"
#include "mcp/KompaktniJson.h"
#include "mcp/MCPChybaProtokolu.h"
#include "mcp/MCPNastroje.h"
#include "mcp/MCPPredlohy.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QList>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kvelo {

namespace {

// Keys looked up in a request's _meta, except klicServer, which is written into the result's
// _meta. verzeZaDotaz is the one version that a request declares for itself there, so it is kept
// apart from the versions initialize can negotiate.
const QString klicVerze = QStringLiteral("io.modelcontextprotocol/protocolVersion");
const QString klicKlient = QStringLiteral("io.modelcontextprotocol/clientInfo");
const QString klicSchopnosti = QStringLiteral("io.modelcontextprotocol/clientCapabilities");
const QString klicServer = QStringLiteral("io.modelcontextprotocol/serverInfo");
const QString verzeZaDotaz = QStringLiteral("2026-07-28");

// Parses any JSON value, a bare number or text included. Wrapped in an array
// the line is one valid document with exactly one element only when the line
// itself is exactly one JSON value.
std::optional<QJsonValue> hodnotaJson(const QString& radek) {
    QJsonParseError chyba{};
    // The count matters as much as the syntax: "1,2" becomes [1,2] with two elements and an empty
    // line becomes [] with none, and both are refused although the wrapped text parses.
    const QJsonDocument dokument =
        QJsonDocument::fromJson(QByteArray("[") + radek.toUtf8() + ']', &chyba);
    if (chyba.error != QJsonParseError::NoError || !dokument.isArray() ||
        dokument.array().size() != 1) {
        return std::nullopt;
    }
    return dokument.array().first();
}

// A client-supplied text as it may stand in a log line: one line of at most
// 60 characters, so a client cannot forge lines or flood the shared log.
QString doLogu(const QJsonValue& hodnota, const QString& jinak) {
    // The fallback serves two cases: a value that is no string, and a string for which cisteJmeno
    // gives nothing.
    if (!hodnota.isString()) {
        return jinak;
    }
    return DenikAI::cisteJmeno(hodnota.toString()).value_or(jinak);
}

// Whether the reply can be written as it stands: an object, or an array of
// objects, whose numbers are all finite. JSON has no form for an infinity or
// a NaN, and writing null in their place would change the answer unseen.
bool jdeZapsat(const QJsonValue& hodnota) {
    // Recursive, so one bad number at any depth refuses the whole value. A double is the one kind
    // whose content is checked; texts, booleans and null pass through the default branch.
    switch (hodnota.type()) {
        case QJsonValue::Double:
            return std::isfinite(hodnota.toDouble());
        case QJsonValue::Undefined:
            return false;
        case QJsonValue::Array:
            for (const QJsonValue& prvek : hodnota.toArray()) {
                if (!jdeZapsat(prvek)) {
                    return false;
                }
            }
            return true;
        case QJsonValue::Object:
            for (const QJsonValue& prvek : hodnota.toObject()) {
                if (!jdeZapsat(prvek)) {
                    return false;
                }
            }
            return true;
        default:
            return true;
    }
}

// Stricter at the top than jdeZapsat: a bare text or number is no reply, and inside a batch each
// element must itself be an object.
bool jdeZapsatOdpoved(const QJsonValue& odpoved) {
    if (odpoved.isArray()) {
        const QJsonArray pole = odpoved.toArray();
        return std::all_of(pole.begin(), pole.end(), [](const QJsonValue& o) {
            return o.isObject() && jdeZapsat(o);
        });
    }
    return odpoved.isObject() && jdeZapsat(odpoved);
}

// Reads the raw text of the "id" of each request in a line that parsed as
// JSON: one entry per message (a single object, or each element of a
// batch), nothing where the message has no id or no object.
class SurovaId {
public:
    // Parsing turns an id into a value and loses how it was spelled: 1.0 and 1, or 1e2 and 100,
    // become equal. This scanner recovers the spelling from the bytes. It keeps a reference to
    // `text`, which must outlive it, and expects text the JSON parser has already accepted.
    explicit SurovaId(const QByteArray& text) : t_(text) {}

    // The entries stand in message order, with an empty one where no numeric id applies, so a
    // caller can walk them beside the replies. The cursor i_ moves forward and is not reset, so
    // one object serves one call.
    QList<std::optional<QByteArray>> zprav() {
        QList<std::optional<QByteArray>> ids;
        mezery();
        if (znak() != '[') {
            ids.append(idObjektu());
            return ids;
        }
        ++i_;
        for (mezery(); i_ < t_.size() && znak() != ']'; mezery()) {
            // On a stray comma or closing bracket idObjektu consumes nothing, and without this
            // check the loop would stay on that character for ever.
            const qsizetype pred = i_;
            ids.append(idObjektu());
            if (i_ == pred) {
                break;  // no JSON after all
            }
            mezery();
            if (znak() == ',') {
                ++i_;
            }
        }
        return ids;
    }

private:
    // Past the end it gives a zero character, so callers can compare without a bounds check of
    // their own, even after retezec has moved i_ beyond the size.
    char znak() const { return i_ < t_.size() ? t_[i_] : '\0'; }

    void mezery() {
        // strchr also finds the terminating zero of its list, so without the last condition a zero
        // byte in the text would count as white space.
        while (i_ < t_.size() && std::strchr(" \t\r\n", t_[i_]) != nullptr && t_[i_] != '\0') {
            ++i_;
        }
    }

    QByteArray retezec() {
        // Starts on the opening quote and returns the text with its quotes. A backslash skips two
        // characters, so the escaped quote in "a\"b" does not end the string. At least one
        // character is consumed even where no quote stands, which keeps the loop in idObjektu
        // moving; if the closing quote is absent, i_ ends past the size and mid cuts the result.
        const qsizetype od = i_++;
        while (i_ < t_.size() && t_[i_] != '"') {
            i_ += t_[i_] == '\\' ? 2 : 1;
        }
        ++i_;
        return t_.mid(od, i_ - od);
    }

    // Skips one value and returns its text.
    QByteArray hodnota() {
        mezery();
        const qsizetype od = i_;
        if (znak() == '"') {
            return retezec();
        }
        if (znak() == '{' || znak() == '[') {
            // Counts both kinds of bracket together, which is enough for text known to be valid
            // JSON. Strings are skipped whole, so the brace inside {"a":"}"} does not close the
            // object; `continue` still goes through the loop's condition.
            int hloubka = 0;
            do {
                if (znak() == '"') {
                    retezec();
                    continue;
                }
                if (znak() == '{' || znak() == '[') {
                    ++hloubka;
                } else if (znak() == '}' || znak() == ']') {
                    --hloubka;
                }
                ++i_;
            } while (hloubka > 0 && i_ < t_.size());
            return t_.mid(od, i_ - od);
        }
        // A number, true, false or null runs to the next separator. Here the zero that strchr
        // finds is welcome: a zero byte ends the value too.
        while (i_ < t_.size() && std::strchr(",]} \t\r\n", t_[i_]) == nullptr) {
            ++i_;
        }
        return t_.mid(od, i_ - od);
    }

    // The raw id of the object here, when it is a number and the message
    // gets a reply (a client's own response does not); like the JSON
    // parser, the last of repeated keys counts.
    std::optional<QByteArray> idObjektu() {
        mezery();
        if (znak() != '{') {
            // The value is skipped, not left in place, so that the next element of a batch is read
            // from its own start.
            hodnota();
            return std::nullopt;
        }
        ++i_;
        std::optional<QByteArray> id;
        bool metoda = false;
        bool odpoved = false;
        for (mezery(); i_ < t_.size() && znak() != '}'; mezery()) {
            // The raw key is decoded before it is compared, because an escaped spelling of "id" is
            // the same key to the JSON parser.
            const QString klic = nazevKlice(retezec());
            mezery();
            ++i_;  // the colon
            const QByteArray h = hodnota();
            if (klic == u"id") {
                const bool cislo = !h.isEmpty() && (h[0] == '-' || (h[0] >= '0' && h[0] <= '9'));
                // Assigned anew at every "id", also with nothing: {"id":1,"id":"a"} ends without a
                // raw id, as the parsed message then carries a text id.
                id = cislo ? std::optional<QByteArray>(h) : std::nullopt;
            } else if (klic == u"method") {
                // A method counts only as a string, the same test zpracujZpravu makes. The two
                // must agree on which messages get a reply, or replies would be paired with the
                // wrong entries.
                metoda = h.startsWith('"');
            } else if (klic == u"result" || klic == u"error") {
                odpoved = true;
            }
            mezery();
            if (znak() == ',') {
                ++i_;
            }
        }
        ++i_;
        // Reads as (metoda || !odpoved) ? id : nothing. {"id":5,"result":{}} gives nothing since
        // it is answered with silence, while {"id":5} gives 5 since its "missing method" error
        // carries the id.
        return metoda || !odpoved ? id : std::nullopt;
    }

    static QString nazevKlice(const QByteArray& klic) {
        if (!klic.contains('\\')) {
            return QString::fromUtf8(klic.mid(1, klic.size() - 2));
        }
        return QJsonDocument::fromJson("[" + klic + "]").array().first().toString();
    }

    const QByteArray& t_;
    qsizetype i_ = 0;
};

// Builds the exception without throwing it; callers write `throw neplatne(...)`, and zpracujZpravu
// turns it into an error reply with the JSON-RPC code for invalid params.
MCPChybaProtokolu neplatne(const QString& zprava) {
    return MCPChybaProtokolu(-32602, QStringLiteral("Invalid params: ") + zprava);
}

}  // namespace

// The order matters: initialize offers the first entry to a client that asks for a version not
// listed here, so the newest must stay in front.
const QStringList& MCPJadro::verze() {
    static const QStringList v{QStringLiteral("2025-11-25"), QStringLiteral("2025-06-18"),
                               QStringLiteral("2025-03-26"), QStringLiteral("2024-11-05")};
    return v;
}

// What discover and the unsupported-version error announce. initialize consults verze() instead,
// so it does not agree on the version declared per request.
const QStringList& MCPJadro::vsechnyVerze() {
    static const QStringList v = QStringList{verzeZaDotaz} + verze();
    return v;
}

QJsonObject MCPJadro::serverInfo() {
    return {{"name", "kvelo"}, {"title", "Kvelo"}, {"version", Balicek::verze()}};
}

QJsonObject MCPJadro::schopnosti() {
    return {{"tools", QJsonObject{{"listChanged", false}}},
            {"prompts", QJsonObject{{"listChanged", false}}}};
}

// Built anew for each initialize and discover, so the library path and the read-only setting are
// asked for at that moment. The line on organizing depends on the same jenCist that selects the
// tools in tools/list; keep the two in step when tools change.
QString MCPJadro::instrukce() {
    const QStringList radky{
        QStringLiteral("Kvelo = local library of the user's call transcripts (mostly Czech). "
                       "Speaker \"Já\" is the user, \"Ostatní\" is the other side of the call. "
                       "Library root: ") +
            Cesty::prepisy() +
            QStringLiteral(" (one Markdown file per call, one subfolder per project)."),
        QStringLiteral("- \"The last call\" / \"poslední hovor\" → latest_transcript (optionally "
                       "with project)."),
        QStringLiteral("- Browse → list_transcripts (project, since/until YYYY-MM-DD, query, "
                       "limit)."),
        QStringLiteral("- Where was something said → search_transcripts (case- and "
                       "diacritics-insensitive; returns timestamps and snippets)."),
        QStringLiteral("- Read → get_transcript with an id from those results (a file path or a "
                       "unique part of the title also works). format \"plain\" is shorter (no "
                       "timestamps). Long transcripts are returned whole; you can also Read the "
                       "file path. For a part of a long call pass range, e.g. "
                       "\"00:10:00-00:20:00\"."),
        QStringLiteral("- Quote exactly → get_excerpt (id plus at \"hh:mm:ss\", or query) returns "
                       "the verbatim paragraphs around that moment. Use it to check every quote "
                       "and timestamp before you show it."),
        QStringLiteral("- Action items: always give who, what, by when (say so when no deadline "
                       "was mentioned), the [hh:mm:ss] timestamp and a verbatim quote from the "
                       "transcript. Conditional or hypothetical remarks (\"we could\", \"maybe\", "
                       "\"mohli bychom\", \"co kdyby\") are not commitments: list them separately "
                       "as ideas."),
        QStringLiteral("- Prompts (slash commands in clients that show them): kvelo-shrnuti "
                       "(summary), kvelo-ukoly (action items), kvelo-priprava (prepare for a "
                       "meeting), kvelo-tyden (weekly overview), kvelo-followup (follow-up "
                       "message)."),
        QStringLiteral("- Confidential projects: projects the user marked as \"Důvěrný\" in Kvelo "
                       "are hidden here. They do not appear in lists or search and cannot be "
                       "read. If the user asks about one, tell them it is marked confidential in "
                       "Kvelo (Nastavení › Projekty); do not go looking for the file on disk."),
        MCPNastroje::jenCist()
            ? QStringLiteral("- Read-only: the user turned on \"AI may only read\" in Kvelo "
                             "settings, so transcripts cannot be moved or renamed from here "
                             "(list_projects still works).")
            : QStringLiteral("- Organize → list_projects, then assign_project (create: true only "
                             "for a genuinely new project) or rename_transcript. These "
                             "move/rename files on disk, so do them only when the user asks."),
        QStringLiteral("CZ: Nástroje vrací kompaktní text, jeden řádek na položku; id přepisu = "
                       "datum a čas začátku hovoru (20261118-143012)."),
    };
    return radky.join(u'\n');
}

std::optional<QJsonValue> MCPJadro::zpracujRadek(const QString& radek) {
    const std::optional<QJsonValue> hodnota = hodnotaJson(radek);
    if (!hodnota) {
        // No id can be read from a line that does not parse, so the error goes out without one.
        return chyba(std::nullopt, -32700,
                     QStringLiteral("Parse error: message is not valid JSON"));
    }
    if (!hodnota->isArray()) {
        return zpracujZpravu(*hodnota);
    }
    const QJsonArray davka = hodnota->toArray();
    if (davka.isEmpty()) {
        // An empty batch gets a single error object, not an array.
        return chyba(std::nullopt, -32600, QStringLiteral("Invalid Request: empty batch"));
    }
    QJsonArray odpovedi;
    for (const QJsonValue& zprava : davka) {
        // Messages run one after another and replies keep their order, on which zapisOdpoved
        // relies. A request followed by a notification gives an array with one reply.
        if (std::optional<QJsonObject> odpoved = zpracujZpravu(zprava)) {
            odpovedi.append(*odpoved);
        }
    }
    // A batch of notifications alone gets no reply at all; an empty array would be an answer to
    // nobody.
    if (odpovedi.isEmpty()) {
        return std::nullopt;
    }
    return odpovedi;
}

QByteArray MCPJadro::zapisOdpoved(const QJsonValue& odpoved, const QString& radek) {
    const QByteArray bajty = radek.toUtf8();
    // Read only for a reply with a numeric id, which only a line that parsed
    // as JSON gets.
    std::optional<QList<std::optional<QByteArray>>> nactena;
    // Shared by all calls of the lambda below and moved only forward. For raw ids 1, nothing, 2.0
    // the first reply takes entry 0, and the second passes over entry 1 and is written with 2.0.
    qsizetype dalsi = 0;
    const auto zapisObjekt = [&](const QJsonObject& o) -> QByteArray {
        const QJsonValue id = o.value("id");
        // Text ids and replies without an id have no spelling to recover, so they are written
        // directly and leave `dalsi` where it is.
        if (!id.isDouble()) {
            return kompaktniJson(o);
        }
        if (!nactena) {
            nactena = SurovaId(bajty).zprav();
        }
        const QList<std::optional<QByteArray>>& surova = *nactena;
        // Replies keep the order of their requests; a request without a
        // reply (a notification, a client's response) is passed over.
        for (; dalsi < surova.size(); ++dalsi) {
            const std::optional<QByteArray>& text = surova[dalsi];
            bool ok = false;
            if (text && text->toDouble(&ok) == id.toDouble() && ok) {
                // The entry is used up before returning, so two requests with ids 1 and 1.0 each
                // get their own spelling back.
                ++dalsi;
                // The members in the order the writer keeps, the id as read.
                QByteArray zapsany = "{";
                for (const QString& klic : o.keys()) {
                    zapsany += (zapsany.size() > 1 ? "," : "") + kompaktniJson(klic) + ':' +
                               (klic == u"id" ? *text : kompaktniJson(o.value(klic)));
                }
                return zapsany + '}';
            }
        }
        // No raw id fitted, so the parsed number is written instead.
        return kompaktniJson(o);
    };
    // Checked before any byte is produced. One number that is not finite in one reply of a batch
    // replaces the whole batch's answer with a single error object.
    if (!jdeZapsatOdpoved(odpoved)) {
        log(QStringLiteral("MCP: odpověď nejde serializovat do JSON"));
        // The id as the request gave it, so the client can match the reply
        // to its request; a batch's reply has none of its own.
        const QJsonValue id = odpoved.toObject().value("id");
        return zapisObjekt(chyba(id.isString() || id.isDouble() ? std::optional(id) : std::nullopt,
                                 -32603,
                                 QStringLiteral("Internal error: response is not serializable")));
    }
    if (!odpoved.isArray()) {
        return zapisObjekt(odpoved.toObject());
    }
    QByteArray text = "[";
    // The size is still 1 while just the opening bracket is there, so the comma is left out before
    // the first reply.
    for (const QJsonValue& o : odpoved.toArray()) {
        text += (text.size() > 1 ? "," : "") + zapisObjekt(o.toObject());
    }
    return text + ']';
}

std::optional<QJsonObject> MCPJadro::zpracujZpravu(const QJsonValue& zprava) {
    if (!zprava.isObject()) {
        return chyba(std::nullopt, -32600,
                     QStringLiteral("Invalid Request: message must be a JSON object"));
    }
    const QJsonObject o = zprava.toObject();

    std::optional<QJsonValue> id;
    if (o.contains("id")) {
        // A null id counts as present and is refused here; it does not make the message a
        // notification. The error carries no id, as there is no valid one to repeat.
        const QJsonValue hodnota = o.value("id");
        if (!hodnota.isString() && !hodnota.isDouble()) {
            return chyba(std::nullopt, -32600,
                         QStringLiteral("Invalid Request: id must be a string or a number"));
        }
        id = hodnota;
    }

    const QJsonValue metodaHodnota = o.value("method");
    if (!metodaHodnota.isString()) {
        // A message without a method but with a result or an error is the client's response, and
        // answering a response would itself be a protocol error.
        if (o.contains("result") || o.contains("error")) {
            return std::nullopt;
        }
        return chyba(id, -32600, QStringLiteral("Invalid Request: missing method"));
    }
    const QString metoda = metodaHodnota.toString();

    if (o.value("jsonrpc") != QJsonValue(QStringLiteral("2.0"))) {
        // A notification must not be answered, even when it is malformed.
        if (!id) {
            return std::nullopt;
        }
        return chyba(id, -32600, QStringLiteral("Invalid Request: jsonrpc must be \"2.0\""));
    }
    // Every notification ends here, before the method is looked at: a tools/call sent without an
    // id moves or renames nothing. Below this point `id` holds a value.
    if (!id) {
        return std::nullopt;
    }

    try {
        const QJsonValue paramsHodnota = o.value("params");
        // Missing and null params both become an empty object through toObject; an array or a bare
        // value is an error.
        if (!paramsHodnota.isUndefined() && !paramsHodnota.isNull() && !paramsHodnota.isObject()) {
            throw neplatne(QStringLiteral("params must be an object"));
        }
        const QJsonObject params = paramsHodnota.toObject();
        const QJsonValue meta = params.value("_meta");
        // Done before the version checks, so the name is remembered even from a request that is
        // then refused. A request that names no client leaves the earlier name in place.
        if (meta.toObject().value(klicKlient).isObject()) {
            zapamatujKlienta(meta.toObject().value(klicKlient).toObject());
        }

        // A request without the version key, or with one of the versions in verze(), is answered
        // in the plain form. The version in verzeZaDotaz must also bring a capabilities object,
        // which may be empty, and its result is extended below.
        bool zaDotaz = false;
        if (meta.isObject() && meta.toObject().contains(klicVerze)) {
            const QJsonValue pozadovana = meta.toObject().value(klicVerze);
            if (!pozadovana.isString()) {
                throw neplatne(QStringLiteral("_meta ") + klicVerze +
                               QStringLiteral(" must be a string"));
            }
            const QString text = pozadovana.toString();
            if (text == verzeZaDotaz) {
                if (!meta.toObject().value(klicSchopnosti).isObject()) {
                    throw neplatne(QStringLiteral("missing required _meta field ") +
                                   klicSchopnosti);
                }
                zaDotaz = true;
            } else if (!verze().contains(text)) {
                // The error data list the versions the server knows, so the client can choose
                // another without a further question.
                throw MCPChybaProtokolu(
                    -32022, QStringLiteral("Unsupported protocol version"),
                    QJsonObject{{"supported", QJsonArray::fromStringList(vsechnyVerze())},
                                {"requested", text}});
            }
        }

        // `this->` is needed because the new variable hides the method of the same name already in
        // its own initializer.
        QJsonObject vysledek = this->vysledek(metoda, params);
        if (zaDotaz || metoda == u"server/discover") {
            // The _meta object is taken out, extended and put back, as value() returns a copy.
            // Entries the method has set there are kept.
            QJsonObject metaVysledku = vysledek.value("_meta").toObject();
            metaVysledku.insert(klicServer, serverInfo());
            vysledek.insert("_meta", metaVysledku);
            vysledek.insert("resultType", "complete");
        }
        return QJsonObject{{"jsonrpc", "2.0"}, {"id", *id}, {"result", vysledek}};
    } catch (const MCPChybaProtokolu& e) {
        return chyba(id, e.kod, e.zprava, e.data);
    } catch (const std::exception& e) {
        // Any other failure becomes an error reply, so one failed call does not stop the rest of a
        // batch. The exception's text goes both to the log and to the client.
        const QString popis = QString::fromUtf8(e.what());
        log(QStringLiteral("MCP: %1 selhalo: %2").arg(metoda, popis));
        return chyba(id, -32603, QStringLiteral("Internal error: ") + popis);
    }
}

// Returns just the content of "result"; the envelope is added by the caller. A method refuses by
// throwing, and an unknown name does so at the end.
QJsonObject MCPJadro::vysledek(const QString& metoda, const QJsonObject& params) {
    if (metoda == u"initialize") {
        return initialize(params);
    }
    if (metoda == u"server/discover") {
        return discover(params);
    }
    if (metoda == u"ping") {
        // The empty object is the whole answer: the client still gets a reply with "result": {}.
        return {};
    }
    if (metoda == u"tools/list") {
        QJsonArray nastroje;
        // The setting is asked for at each listing, so the tools offered follow it without a new
        // initialize.
        for (const MCPNastroj& n : MCPNastroje::dostupne(MCPNastroje::jenCist())) {
            nastroje.append(n.definice());
        }
        return {{"tools", nastroje}};
    }
    if (metoda == u"tools/call") {
        return MCPNastroje::zavolej(params, klient_);
    }
    if (metoda == u"prompts/list") {
        QJsonArray predlohy;
        for (const MCPPredloha& p : MCPPredlohy::vsechny()) {
            predlohy.append(p.definice());
        }
        return {{"prompts", predlohy}};
    }
    if (metoda == u"prompts/get") {
        return MCPPredlohy::vydej(params, klient_);
    }
    throw MCPChybaProtokolu(-32601, QStringLiteral("Method not found: ") + metoda);
}

QJsonObject MCPJadro::initialize(const QJsonObject& params) {
    const QJsonValue pozadovana = params.value("protocolVersion");
    if (!pozadovana.isUndefined() && !pozadovana.isNull() && !pozadovana.isString()) {
        throw neplatne(QStringLiteral("protocolVersion must be a string"));
    }
    // toString gives an empty text for a missing or null version, which is not in the list.
    // "2025-06-18" is answered with itself; "2024-01-01", a missing version and "2026-07-28" are
    // all answered with "2025-11-25". The result is sent but not stored, and no other method here
    // requires a previous initialize.
    const QString vyjednana =
        verze().contains(pozadovana.toString()) ? pozadovana.toString() : verze().first();
    const QJsonObject klient = params.value("clientInfo").toObject();
    if (params.value("clientInfo").isObject()) {
        zapamatujKlienta(klient);
    }
    // Every text from the client passes through doLogu; vyjednana needs no cleaning, as it is one
    // of the server's own versions.
    log(QStringLiteral("MCP: initialize od ") + doLogu(klient.value("name"), QStringLiteral("?")) +
        u' ' + doLogu(klient.value("version"), QString()) + QStringLiteral(", požadována ") +
        (pozadovana.isString() ? doLogu(pozadovana, QString()) : QStringLiteral("–")) +
        QStringLiteral(", vyjednána ") + vyjednana);
    return {{"protocolVersion", vyjednana},
            {"capabilities", schopnosti()},
            {"serverInfo", serverInfo()},
            {"instructions", instrukce()}};
}

// The client is not remembered here, since zpracujZpravu has already done so from the same _meta.
// The server's identity is left out of the result because zpracujZpravu adds it to the result's
// _meta.
QJsonObject MCPJadro::discover(const QJsonObject& params) {
    const QJsonObject meta = params.value("_meta").toObject();
    const QJsonObject klient = meta.value(klicKlient).toObject();
    log(QStringLiteral("MCP: server/discover od ") +
        doLogu(klient.value("name"), QStringLiteral("?")) + u' ' +
        doLogu(klient.value("version"), QString()) + QStringLiteral(", verze ") +
        doLogu(meta.value(klicVerze), QStringLiteral("–")));
    return {{"supportedVersions", QJsonArray::fromStringList(vsechnyVerze())},
            {"capabilities", schopnosti()},
            {"instructions", instrukce()}};
}

QJsonObject MCPJadro::chyba(const std::optional<QJsonValue>& id, int kod, const QString& zprava,
                            const std::optional<QJsonValue>& data) {
    QJsonObject chyba{{"code", kod}, {"message", zprava}};
    if (data) {
        chyba.insert("data", *data);
    }
    QJsonObject odpoved{{"jsonrpc", "2.0"}, {"error", chyba}};
    // Without an id the key is left out, not set to null.
    if (id) {
        odpoved.insert("id", *id);
    }
    return odpoved;
}

void MCPJadro::zapamatujKlienta(const QJsonObject& popis) {
    const QJsonValue jmeno = popis.value("name");
    // A description without a usable name changes nothing, even if it has a title.
    if (!jmeno.isString() || jmeno.toString().isEmpty()) {
        return;
    }
    const QJsonValue titulek = popis.value("title");
    // The title is preferred as the form meant for people, with the name as fallback; a later
    // description replaces an earlier one.
    klient_ =
        titulek.isString() && !titulek.toString().isEmpty() ? titulek.toString() : jmeno.toString();
}

}  // namespace kvelo
