/*
 * Holds the catalogue of transcript tools offered over MCP and runs one call against it. A call
 * passes its checks in a fixed order: the shape of the parameters, the tool's name, the read-only
 * setting, and only then the tool's action. A malformed request or an unknown name is thrown as a
 * protocol error, while a refusal or a failure of the tool comes back as an ordinary result marked
 * as an error. The action fills a collector during its run, and the journal entry is made from
 * that afterwards.
 */
#include "mcp/MCPNastroje.h"

#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/Unicode.h"
#include "mcp/DenikAI.h"
#include "mcp/MCPChybaNastroje.h"
#include "mcp/MCPChybaProtokolu.h"
#include "store/DoLogu.h"

#include <QDateTime>
#include <QJsonArray>

namespace kvelo::MCPNastroje {

namespace {

// The schema sets no minimum length, so an empty string satisfies it and its meaning is left to
// the tool's action.
QJsonObject text(const QString& popis) {
    return {{"type", "string"}, {"description", popis}};
}

// Both bounds are inclusive and are only published to the client: zavolej() does not compare
// arguments with them. The default is also spelled out in the description texts, so the two must
// change together.
QJsonObject celeCislo(int min, int max, int vychozi, const QString& popis) {
    return {{"type", "integer"},
            {"minimum", min},
            {"maximum", max},
            {"default", vychozi},
            {"description", popis}};
}

// Each entry fills the fields of MCPNastroj by position: name, title, description, properties,
// required arguments, read-only flag, action. A field added in the middle of the struct would
// shift the values here. The flag decides more than the published hint: a tool marked false
// disappears from dostupne() and is refused by zavolej() while the read-only setting is on.
QList<MCPNastroj> katalog() {
    return {
        {QStringLiteral("list_transcripts"),
         QStringLiteral("List transcripts"),
         QStringLiteral("List call transcripts, newest first, one line each: id, date, project, "
                        "title, length, summary, file path. Filter by project, date range and "
                        "words. (CZ: přehled přepisů hovorů, nejnovější první.)"),
         {{"project", pProjekt()},
          {"since", text(QStringLiteral("Only calls on or after this day, YYYY-MM-DD (local "
                                        "time)."))},
          {"until", text(QStringLiteral("Only calls on or before this day (inclusive), "
                                        "YYYY-MM-DD."))},
          {"query", text(QStringLiteral("Words that must all appear in the title, summary, "
                                        "speakers or text (case- and diacritics-insensitive)."))},
          {"limit", celeCislo(1, 500, 20, QStringLiteral("Max lines (default 20)."))}},
         {},
         true,
         listTranscripts},
        {QStringLiteral("get_transcript"),
         QStringLiteral("Read transcript"),
         QStringLiteral("Return one whole transcript. Long transcripts are returned complete, "
                        "never truncated. (CZ: celý přepis jednoho hovoru; „plain“ = kompaktně "
                        "bez časových značek.)"),
         {{"id", pId()}, {"format", pFormat()}, {"range", pRange()}},
         {QStringLiteral("id")},
         true,
         getTranscript},
        {QStringLiteral("get_excerpt"),
         QStringLiteral("Read excerpt"),
         QStringLiteral("Return the verbatim paragraphs of one transcript around a moment (at) "
                        "or around the places where a phrase was said (query), each with its "
                        "[hh:mm:ss] timestamp and speaker. Use it to check a quote and its "
                        "timestamp before showing it. (CZ: doslovný úryvek kolem času nebo "
                        "výrazu, k ověření citace.)"),
         {{"id", pId()},
          {"at", text(QStringLiteral("Moment in the call: hh:mm:ss, mm:ss or seconds (e.g. "
                                     "\"00:12:30\")."))},
          {"query", text(QStringLiteral("Word or phrase to find in this transcript (case- and "
                                        "diacritics-insensitive). Used when 'at' is not "
                                        "given."))},
          {"context", celeCislo(0, 20, 2,
                                QStringLiteral("Paragraphs to include before and after (default "
                                               "2)."))}},
         {QStringLiteral("id")},
         true,
         getExcerpt},
        {QStringLiteral("latest_transcript"),
         QStringLiteral("Latest transcript"),
         QStringLiteral("Return the newest transcript in full, optionally the newest within one "
                        "project. Use for \"the last call\". (CZ: „stáhni poslední hovor“.)"),
         {{"project", pProjekt()}, {"format", pFormat()}},
         {},
         true,
         latestTranscript},
        {QStringLiteral("search_transcripts"),
         QStringLiteral("Search transcripts"),
         QStringLiteral("Full-text search across transcripts (case- and diacritics-insensitive, "
                        "so \"zarizeni\" finds \"zařízení\"). Returns each matching paragraph "
                        "with its [hh:mm:ss] timestamp, speaker and a ±200 character snippet, "
                        "grouped by transcript, newest first. A multi-word query is matched as a "
                        "phrase; when the phrase is not found, paragraphs containing all the "
                        "words are returned. (CZ: hledání v textu přepisů.)"),
         {{"query", text(QStringLiteral("Word or phrase to find."))},
          {"project", pProjekt()},
          {"limit",
           celeCislo(1, 200, 20, QStringLiteral("Max matching paragraphs to show (default 20)."))}},
         {QStringLiteral("query")},
         true,
         searchTranscripts},
        {QStringLiteral("list_projects"),
         QStringLiteral("List projects"),
         QStringLiteral("List projects (= folders of the library): name, number of transcripts, "
                        "folder, keywords, description. (CZ: projekty a jejich složky.)"),
         {},
         {},
         true,
         listProjects},
        {QStringLiteral("assign_project"),
         QStringLiteral("Move transcript to project"),
         QStringLiteral("Move a transcript into a project folder and return the new file path. "
                        "The project must exist (see list_projects) unless create is true. (CZ: "
                        "zařadit přepis do projektu.)"),
         {{"id", pId()},
          {"project", text(QStringLiteral("Target project name. \"Nezařazeno\" = unassigned."))},
          {"create", QJsonObject{{"type", "boolean"},
                                 {"default", false},
                                 {"description", QStringLiteral("Create the project when it does "
                                                                "not exist yet (default "
                                                                "false).")}}}},
         {QStringLiteral("id"), QStringLiteral("project")},
         false,
         assignProject},
        {QStringLiteral("rename_transcript"),
         QStringLiteral("Rename transcript"),
         QStringLiteral("Change the title of a transcript; the file is renamed to match. Returns "
                        "the new file path. (CZ: přejmenovat přepis.)"),
         {{"id", pId()},
          {"title", text(QStringLiteral("New title (short, descriptive, in Czech)."))}},
         {QStringLiteral("id"), QStringLiteral("title")},
         false,
         renameTranscript},
    };
}

// The text travels as a single content block. An error flagged here is part of a successful
// JSON-RPC reply, so the model can read the explanation and react, unlike the protocol errors that
// zavolej() throws.
QJsonObject vysledek(const QString& text, bool chyba) {
    return {{"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", text}}}},
            {"isError", chyba}};
}

// The time is taken here, so an entry carries the moment the call was finished or refused, not the
// moment it began.
void zapisDoDeniku(const std::optional<QString>& klient, const QString& nastroj,
                   const QStringList& ids, const QString& vysledek) {
    DenikAI::zapis(DenikAI::zaznam(klient, nastroj, ids, vysledek, Hodiny::tedUtc()));
}

}  // namespace

// Shared by the tools that filter by project; assign_project has its own text because there the
// project is a target and may be created.
QJsonObject pProjekt() {
    return text(
        QStringLiteral("Project name as shown by list_projects (case- and "
                       "diacritics-insensitive). \"Nezařazeno\" = unassigned."));
}

// The default has to stay one of the enum values, and both values are explained in the
// description, so a new format needs all three places checked.
QJsonObject pFormat() {
    return {{"type", "string"},
            {"enum", QJsonArray{"markdown", "plain"}},
            {"default", "markdown"},
            {"description", QStringLiteral("markdown = the whole .md file with [hh:mm:ss] "
                                           "timestamps (default); plain = compact text without "
                                           "timestamps.")}};
}

QJsonObject pRange() {
    return text(
        QStringLiteral("Optional part of the call by time: \"00:10:00-00:20:00\" (also "
                       "mm:ss or seconds; \"00:45:00-\" = to the end). Returns only the "
                       "paragraphs in that range, with timestamps. Omit for the whole "
                       "transcript."));
}

QJsonObject pId() {
    return text(
        QStringLiteral("Transcript id (e.g. 20261118-143012). A file path inside the "
                       "library or a unique part of the title also works."));
}

// The catalogue is built on the first call and then kept until the program ends, so the returned
// reference stays valid between calls. Initialisation of a local static is thread-safe in C++.
const QList<MCPNastroj>& vsechny() {
    static const QList<MCPNastroj> nastroje = katalog();
    return nastroje;
}

// Keeps the catalogue's order. From the eight tools of vsechny() the read-only mode leaves six,
// dropping assign_project and rename_transcript.
QList<MCPNastroj> dostupne(bool jenCist, const QList<MCPNastroj>& katalog) {
    QList<MCPNastroj> vysledek;
    for (const MCPNastroj& nastroj : katalog) {
        if (!jenCist || nastroj.jenCteni) {
            vysledek.append(nastroj);
        }
    }
    return vysledek;
}

// Nothing is remembered here between calls: the stored setting is asked for each time.
bool jenCist() {
    return Nastaveni::ulozene().cti(PolozkyNastaveni::aiJenCist);
}

QJsonObject zavolej(const QJsonObject& params, const std::optional<QString>& klient,
                    const QList<MCPNastroj>& katalog) {
    // toString() gives an empty string for a missing or non-string value, so a missing name, the
    // number 5 and "" all end in the same -32602.
    const QJsonValue jmenoHodnota = params.value("name");
    const QString jmeno = jmenoHodnota.toString();
    if (!jmenoHodnota.isString() || jmeno.isEmpty()) {
        throw MCPChybaProtokolu(
            -32602, QStringLiteral("Invalid params: tools/call requires a string 'name'"));
    }
    // Missing and null arguments both count as none, since toObject() later turns them into an
    // empty object. An array or a string is refused here, because toObject() would silently make
    // it empty too.
    const QJsonValue argumenty = params.value("arguments");
    if (!argumenty.isUndefined() && !argumenty.isNull() && !argumenty.isObject()) {
        throw MCPChybaProtokolu(-32602,
                                QStringLiteral("Invalid params: 'arguments' must be an object"));
    }
    // The name must match exactly, including case. The search covers the whole catalogue, not just
    // the available tools, so in read-only mode a writing tool is still found and gets the
    // explained refusal below instead of "Unknown tool".
    const auto nalezeny = std::find_if(katalog.begin(), katalog.end(),
                                       [&](const MCPNastroj& n) { return n.jmeno == jmeno; });
    if (nalezeny == katalog.end()) {
        QJsonArray nabizene;
        // The names offered leave out the writing tools in read-only mode, so the client is not
        // led to one that would be refused.
        for (const MCPNastroj& n : dostupne(jenCist(), katalog)) {
            nabizene.append(n.jmeno);
        }
        throw MCPChybaProtokolu(-32602, QStringLiteral("Unknown tool: ") + jmeno,
                                QJsonObject{{"available", nabizene}});
    }
    const MCPNastroj& nastroj = *nalezeny;

    // Checked on every call because a client may still hold a tool list from before the switch was
    // turned on. The tool's own flag comes first, so reading tools never depend on the setting.
    if (!nastroj.jenCteni && jenCist()) {
        log(QStringLiteral("MCP: ") + jmeno +
            QStringLiteral(" odmítnut, v Nastavení je zapnuto „AI smí přepisy jen číst“"));
        zapisDoDeniku(klient, jmeno, {}, QStringLiteral("jen-cist"));
        return vysledek(
            QStringLiteral("Kvelo is in read-only mode for AI (the user turned on \"AI smí přepisy "
                           "jen číst\" in Kvelo › Nastavení › Připojit k AI). Transcripts cannot "
                           "be moved or renamed from here. Tell the user they can turn the switch "
                           "off, or do it in the Kvelo library."),
            true);
    }

    const double zacatek = Hodiny::monotonni();
    // Lives outside the try block so that the handler for tool errors can still see what the
    // action marked before it threw.
    MCPSber sber;
    try {
        // Composes the characters of the answer: an "e" followed by a combining caron becomes the
        // single "ě".
        const QString odpoved =
            Unicode::nfc(nastroj.akce(MCPArgumenty(argumenty.toObject()), sber));
        // Whole milliseconds, the part of the last one dropped.
        const auto ms = static_cast<long long>((Hodiny::monotonni() - zacatek) * 1000);
        log(QStringLiteral("MCP: %1 ok (%2 ms, %3)")
                .arg(jmeno, QString::number(ms), DoLogu::text(odpoved)));
        // Must follow the action, which fills the collector. A call that succeeded is still
        // journalled as "duverny" when the collector was marked so.
        zapisDoDeniku(klient, jmeno, sber.ids,
                      sber.duverny ? QStringLiteral("duverny") : QStringLiteral("ok"));
        return vysledek(odpoved, false);
    } catch (const MCPChybaNastroje& chyba) {
        log(QStringLiteral("MCP: %1 chyba nástroje: [%2]").arg(jmeno, DoLogu::text(chyba.text)));
        // The kind carried by the exception wins, then the collector's mark, and "chyba" is left
        // for the rest. With no kind set and the mark on, the entry says "duverny".
        const QString druh = chyba.druh     ? *chyba.druh
                             : sber.duverny ? QStringLiteral("duverny")
                                            : QStringLiteral("chyba");
        // The list of ids stays empty for a failed call, even if the collector had gathered some
        // before the throw.
        zapisDoDeniku(klient, jmeno, {}, druh);
        return vysledek(Unicode::nfc(chyba.text), true);
    } catch (const std::exception& chyba) {
        // Other standard exceptions are failures of the tool itself. They become an error result
        // as well, so the client still gets an answer to its call.
        const QString popis = QString::fromUtf8(chyba.what());
        log(QStringLiteral("MCP: %1 selhalo: %2").arg(jmeno, popis));
        return vysledek(QStringLiteral("Tool failed: ") + popis, true);
    }
}

}  // namespace kvelo::MCPNastroje
