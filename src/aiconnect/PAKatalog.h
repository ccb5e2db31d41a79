#pragma once

#include "aiconnect/PAJsonNova.h"
#include "aiconnect/PAKlientID.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kvelo {

// A place inside the user's folders: under the home folder, or under the
// configuration folder ($XDG_CONFIG_HOME, by default ~/.config).
struct PAMisto {
    enum class Zaklad { domov, konfigurace };

    Zaklad zaklad = Zaklad::domov;
    QString cesta;

    bool operator==(const PAMisto&) const = default;
};

// How a client's configuration is edited.
struct PAZpusob {
    enum class Druh {
        // A JSON file: `soubor`, whose top-level object `sekce` maps server
        // names to entries; `sTypem`: entries begin with "type": "stdio";
        // `jsonc`: comments and trailing commas are allowed.
        json,
        // Codex's config.toml in its folder (CODEX_HOME).
        codexToml,
        // No file: Claude Code's own claude program is run.
        claudeCLI
    };

    Druh druh = Druh::json;
    PAMisto soubor;
    QString sekce;
    bool sTypem = false;
    bool jsonc = false;
};

// One client as the system knows it on this desktop.
struct PAKlient {
    PAKlientID id = PAKlientID::claudeDesktop;
    // Desktop-file ids ("code.desktop") of its native, Flatpak and Snap
    // packages, tried in order.
    QStringList desktopID;
    // Executable names its running processes have.
    QStringList programy;
    PAZpusob zpusob;
    // It reads its configuration only at start.
    bool potrebujeRestart = false;
    // Places whose existence shows that it is installed even without a
    // desktop entry: its configuration folder. Codex and Claude Code are
    // found through their own folder and program instead.
    std::vector<PAMisto> stopy;

    QString nazev() const;
};

// The fixed knowledge of the six clients and of the server entry written
// into them. Pure: touches no file.
namespace PAKatalog {

// "kvelo"
QString jmenoServeru();
// ["--mcp"]
QStringList argumenty();
// The folder of Claude Desktop's installed extensions.
PAMisto claudeRozsireni();

const std::vector<PAKlient>& vse();
const PAKlient& klient(PAKlientID id);

// {"type": "stdio" (with `sTypem`), "command": binarka, "args": ["--mcp"]}
PAJsonNova jsonZaznam(const QString& binarka, bool sTypem);

// Whether a configured command starts a copy of this program: its file name
// is the program's, or it is an AppImage of Kvelo, as a copy started from
// one writes itself.
bool vypadaJakoKvelo(const QString& command);

// The text quoted for a POSIX shell, unchanged when every character is safe.
QString proShell(const QString& text);

// The line that registers the server with Claude Code from a terminal.
QString prikazClaudeCode(const QString& binarka);
// The command that starts the server.
QString prikazServeru(const QString& binarka);
// What the user pastes for a manual set-up of this client.
QString ukazka(const PAKlient& klient, const QString& binarka);
// A complete JSON document for a client the catalogue does not know.
QString obecnyJson(const QString& binarka);

}  // namespace PAKatalog

}  // namespace kvelo
