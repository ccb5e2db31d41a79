/*
 * Holds the fixed table of clients and produces the server entry for them as a JSON value, a shell
 * command or a sample to paste. The table is built once, on first use, and lookups return
 * references into it. The server's name and arguments each come from a single function, which the
 * entry, the commands and the samples share, so that a manual set-up agrees with a written one.
 */
#include "aiconnect/PAKatalog.h"

#include "aiconnect/PATexty.h"
#include "aiconnect/PAToml.h"
#include "core/AppImageKvela.h"

#include <algorithm>

namespace kvelo {

QString PAKlient::nazev() const {
    return PATexty::nazev(id);
}

namespace PAKatalog {

namespace {

PAMisto doma(const char* cesta) {
    return {PAMisto::Zaklad::domov, QString::fromUtf8(cesta)};
}

PAMisto vKonfiguraci(const char* cesta) {
    return {PAMisto::Zaklad::konfigurace, QString::fromUtf8(cesta)};
}

// The fields are filled by position, in the order PAZpusob declares them. The two flags are both
// bool, so swapping them would still compile.
PAZpusob json(PAMisto soubor, const char* sekce, bool sTypem, bool jsonc) {
    return {PAZpusob::Druh::json, std::move(soubor), QString::fromUtf8(sekce), sTypem, jsonc};
}

// Desktop entries of the native packages, AppImage integrations, Snap and
// Flatpak where they exist; a client installed any other way is still found
// by its configuration folder.
std::vector<PAKlient> katalog() {
    // Each row is filled by position too: identifier, desktop ids, program names, way of editing,
    // restart flag, traces. An empty list means that the client has nothing to be found by in that
    // respect.
    return {
        {PAKlientID::claudeDesktop,
         {QStringLiteral("claude-desktop.desktop")},
         {QStringLiteral("claude-desktop")},
         json(vKonfiguraci("Claude/claude_desktop_config.json"), "mcpServers", false, false),
         true,
         {vKonfiguraci("Claude")}},
        {PAKlientID::chatgpt,
         {QStringLiteral("chatgpt.desktop"), QStringLiteral("codex.desktop")},
         {QStringLiteral("codex")},
         {PAZpusob::Druh::codexToml, {}, {}, false, false},
         true,
         {}},
        {PAKlientID::cursor,
         {QStringLiteral("cursor.desktop"), QStringLiteral("co.anysphere.cursor.desktop")},
         {QStringLiteral("cursor")},
         json(doma(".cursor/mcp.json"), "mcpServers", false, false),
         false,
         {doma(".cursor")}},
        {PAKlientID::vscode,
         // Not the Flatpak: it keeps its settings inside its sandbox and would
         // never read the file written here.
         {QStringLiteral("code.desktop"), QStringLiteral("code_code.desktop")},
         {QStringLiteral("code")},
         json(vKonfiguraci("Code/User/mcp.json"), "servers", true, true),
         false,
         {vKonfiguraci("Code")}},
        {PAKlientID::lmstudio,
         {QStringLiteral("lm-studio.desktop"), QStringLiteral("lmstudio.desktop")},
         {QStringLiteral("lm-studio"), QStringLiteral("lmstudio")},
         json(doma(".lmstudio/mcp.json"), "mcpServers", false, false),
         false,
         {doma(".lmstudio")}},
        {PAKlientID::claudeCode,
         {},
         {QStringLiteral("claude")},
         {PAZpusob::Druh::claudeCLI, {}, {}, false, false},
         false,
         {doma(".claude.json")}},
    };
}

}  // namespace

QString jmenoServeru() {
    return QStringLiteral("kvelo");
}

QStringList argumenty() {
    return {QStringLiteral("--mcp")};
}

PAMisto claudeRozsireni() {
    return vKonfiguraci("Claude/Claude Extensions");
}

const std::vector<PAKlient>& vse() {
    // Initialised on the first call, which C++ makes safe across threads. The vector is const and
    // never rebuilt, so references handed out by klient() stay valid while the program runs.
    static const std::vector<PAKlient> klienti = katalog();
    return klienti;
}

const PAKlient& klient(PAKlientID id) {
    const auto& v = vse();
    // The result is dereferenced directly, which relies on katalog() having a row for each
    // PAKlientID. A new identifier needs its row there before it is looked up.
    return *std::find_if(v.begin(), v.end(), [id](const PAKlient& k) { return k.id == id; });
}

PAJsonNova jsonZaznam(const QString& binarka, bool sTypem) {
    std::vector<PAJsonNova> args;
    for (const QString& a : argumenty()) {
        args.push_back(PAJsonNova::retezec(a));
    }
    std::vector<PAJsonNovaPar> pary;
    // The order of the members matters: PAJsonNova::shoda compares them by position, so moving one
    // would make entries already written count as different.
    if (sTypem) {
        pary.push_back({QStringLiteral("type"), PAJsonNova::retezec(QStringLiteral("stdio"))});
    }
    pary.push_back({QStringLiteral("command"), PAJsonNova::retezec(binarka)});
    pary.push_back({QStringLiteral("args"), PAJsonNova::pole(std::move(args))});
    return PAJsonNova::objekt(std::move(pary));
}

bool vypadaJakoKvelo(const QString& command) {
    QString cesta = command;
    // With a trailing slash the last section would be empty: "/usr/bin/kvelo/" is first cut to
    // "/usr/bin/kvelo", whose last section is "kvelo". A bare "kvelo" without any slash matches as
    // well.
    while (cesta.endsWith(u'/')) {
        cesta.chop(1);
    }
    return cesta.section(u'/', -1) == QLatin1String("kvelo") || jeAppImageKvela(cesta);
}

QString proShell(const QString& text) {
    const auto bezpecny = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               QStringView(u"/._-+:@%").contains(c);
    };
    // all_of is true for an empty text, so that case is tested apart: it must become '' or the
    // shell would drop the argument. Characters outside the list, such as a space, $ or ~, lead to
    // quoting.
    if (!text.isEmpty() && std::all_of(text.begin(), text.end(), bezpecny)) {
        return text;
    }
    // Nothing can be escaped inside single quotes, so each quote closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

QString prikazClaudeCode(const QString& binarka) {
    // The -- ends the options of the add command, so that --mcp reaches the server instead. The
    // arguments are joined unquoted, which holds as long as they contain only characters that
    // proShell would leave alone.
    return QStringLiteral("claude mcp add --scope user --transport stdio ") + jmenoServeru() +
           QStringLiteral(" -- ") + proShell(binarka) + u' ' + argumenty().join(u' ');
}

QString prikazServeru(const QString& binarka) {
    return (QStringList{proShell(binarka)} + argumenty()).join(u' ');
}

QString ukazka(const PAKlient& klient, const QString& binarka) {
    switch (klient.zpusob.druh) {
        case PAZpusob::Druh::json:
            // A fragment without outer braces, to go inside an object the user already has. The
            // entry starts on a line indented by two spaces, so its members get four and its
            // closing brace two.
            return paJsonRetezec(klient.zpusob.sekce) + QStringLiteral(": {\n  ") +
                   paJsonRetezec(jmenoServeru()) + QStringLiteral(": ") +
                   paJsonVysaz(jsonZaznam(binarka, klient.zpusob.sTypem), QStringLiteral("  "),
                               QStringLiteral("  "), QStringLiteral("\n"), false) +
                   QStringLiteral("\n}");
        case PAZpusob::Druh::codexToml:
            // Starting from empty data gives the block alone, with nothing of the user's file in
            // it. The last character of the block is cut off.
            return PATomlDokument::nacti({})
                .textBloku(jmenoServeru(), binarka, argumenty())
                .chopped(1);
        case PAZpusob::Druh::claudeCLI:
            return prikazClaudeCode(binarka);
    }
    return {};
}

QString obecnyJson(const QString& binarka) {
    // The three levels are indented in steps of two spaces: "mcpServers" by two, "kvelo" by four,
    // "command" by six.
    const PAJsonNova dokument =
        PAJsonNova::objekt({{QStringLiteral("mcpServers"),
                             PAJsonNova::objekt({{jmenoServeru(), jsonZaznam(binarka, false)}})}});
    return paJsonVysaz(dokument, QString(), QStringLiteral("  "), QStringLiteral("\n"), false);
}

}  // namespace PAKatalog

}  // namespace kvelo
