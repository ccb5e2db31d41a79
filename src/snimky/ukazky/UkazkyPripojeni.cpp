/*
 * Builds each sample panel from an imitation machine: a scenario installs clients, writes their
 * settings files in a temporary home, and then has the real model read them and connect. The
 * machine, the manager, the services and the model live in one object. The caller gets a pointer
 * to the model that keeps that whole object alive. Within a scenario the order counts: files and
 * running programs have to be in place before the model is refreshed or told to connect.
 */
#include "snimky/ukazky/UkazkyPripojeni.h"

#include "aiconnect/PASpravce.h"
#include "nahrady/PANahradniProstredi.h"
#include "snimky/ukazky/KNUkazka.h"

namespace kvelo {

namespace {

// Nothing of a render reaches the desktop.
struct TicheSluzby final : PASluzby {
    void doSchranky(const QString&) override {}
    void ukazVeSpravci(const QString&) override {}
    void ohlas(const QString&) override {}
};

// The order of the members matters: the manager is built over the machine, and the model over the
// manager and the services. The model is optional so that the destructor can end it before the
// machine's home is cleared.
struct UkazkovyPanel {
    // Where the installation puts the program.
    PANahradniProstredi prostredi{QStringLiteral("/usr/local/bin/kvelo")};
    PASpravce spravce{prostredi};
    TicheSluzby sluzby;
    std::optional<PAModel> model{std::in_place, spravce, sluzby};

    // The model goes before the machine it reads.
    ~UkazkovyPanel() {
        model.reset();
        prostredi.uklid();
    }
};

// Installs every client, then gives each a different state. The client's own files are written
// first and the two connections come last, so that they meet a finished machine.
void ruzneStavy(PANahradniProstredi& p, PAModel& model) {
    for (const PAKlientID id : vsechnyKlienty) {
        p.nainstaluj(id);
    }
    // Started an hour before the machine's clock, thus before the connection below writes the
    // settings.
    p.bezi.insert(PAKatalog::klient(PAKlientID::claudeDesktop).programy.value(0),
                  p.hodiny.addSecs(-3600));
    p.zapis(QStringLiteral(R"({"mcpServers": {"kvelo": {"command": "/usr/bin/pocasi"}}})"),
            QStringLiteral(".cursor/mcp.json"));
    // The command points into the home's download folder and not to the machine's own program
    // path, which makes it another copy.
    p.zapis(QStringLiteral(R"({"servers": {"kvelo": {"type": "stdio", "command": ")") + p.domov() +
                QStringLiteral(R"(/Stažené/kvelo", "args": ["--mcp"]}}})"),
            QStringLiteral(".config/Code/User/mcp.json"));
    // The text ends inside an open object, so it does not parse as JSON.
    p.zapis(QStringLiteral("{\"mcpServers\": {"), QStringLiteral(".lmstudio/mcp.json"));
    // The imitation of the claude program has to be there before Claude Code is connected, since
    // that connection goes through it.
    p.napodobClaudeCLI();
    model.pripoj(PAKlientID::claudeDesktop, true);
    model.pripoj(PAKlientID::claudeCode, true);
}

// Writes `text` into a client's file in the fake home, which sets no
// XDG_CONFIG_HOME.
void zapisKonfiguraci(PANahradniProstredi& p, const PAMisto& misto, const QString& text) {
    p.zapis(text, (misto.zaklad == PAMisto::Zaklad::konfigurace ? QStringLiteral(".config/")
                                                                : QString()) +
                      misto.cesta);
}

const PAMisto& souborKlienta(PAKlientID id) {
    return PAKatalog::klient(id).zpusob.soubor;
}

// Unlike the mixed state above, this one prepares the files, refreshes the model itself and only
// then connects Claude Desktop.
void bezny(PANahradniProstredi& p, PAModel& model) {
    for (const PAKlientID id :
         {PAKlientID::claudeDesktop, PAKlientID::chatgpt, PAKlientID::vscode}) {
        p.nainstaluj(id);
    }
    zapisKonfiguraci(p, souborKlienta(PAKlientID::claudeDesktop),
                     QStringLiteral("{\n  \"mcpServers\": {}\n}\n"));
    p.zapis(QStringLiteral("model = \"gpt-5-codex\"\n"), QStringLiteral(".codex/config.toml"));
    // The entry as Kvelo itself writes it, tabs and all.
    zapisKonfiguraci(p, souborKlienta(PAKlientID::vscode),
                     QStringLiteral("{\n\t\"servers\": {\n\t\t\"kvelo\": {\n\t\t\t\"type\": "
                                    "\"stdio\",\n\t\t\t\"command\": \"") +
                         p.binarka() +
                         QStringLiteral("\",\n\t\t\t\"args\": [\"--mcp\"]\n\t\t}\n\t}\n}\n"));
    p.napodobClaudeCLI();
    // Registers the server by running the imitated program itself. The path given is in the home's
    // .local/bin, while the machine's program is /usr/local/bin/kvelo, so the entry belongs to
    // another copy.
    p.spust(p.cesta(QStringLiteral(".local/bin/claude")),
            {QStringLiteral("mcp"), QStringLiteral("add"), QStringLiteral("--scope"),
             QStringLiteral("user"), PAKatalog::jmenoServeru(), QStringLiteral("--"),
             p.cesta(QStringLiteral(".local/bin/kvelo")), QStringLiteral("--mcp")},
            1);
    // Running before the connection writes its settings: its row asks for
    // a restart.
    p.bezi.insert(PAKatalog::klient(PAKlientID::claudeDesktop).programy.value(0), p.hodiny);
    // Moves the clock on a minute, so that the settings written by the connection are later than
    // the program's start.
    p.hodiny = p.hodiny.addSecs(60);
    model.obnov(true);
    model.pripoj(PAKlientID::claudeDesktop, true);
}

// The damaged file is written before the connection to Cursor is tried, because the failed attempt
// is what this state shows. The manual steps are opened last, after the refresh and the attempt.
void postup(PANahradniProstredi& p, PAModel& model) {
    for (const PAKlientID id : {PAKlientID::claudeDesktop, PAKlientID::chatgpt, PAKlientID::cursor,
                                PAKlientID::lmstudio}) {
        p.nainstaluj(id);
    }
    zapisKonfiguraci(p,
                     PAMisto{PAKatalog::claudeRozsireni().zaklad,
                             PAKatalog::claudeRozsireni().cesta +
                                 QStringLiteral("/local.mcpb.kvelo/manifest.json")},
                     QStringLiteral(R"({"manifest_version": "0.3", "name": "kvelo"})"));
    // Cut off in the middle of another server's entry.
    zapisKonfiguraci(p, souborKlienta(PAKlientID::cursor),
                     QStringLiteral("{\n  \"mcpServers\": {\n    \"pocasi\": {\n      "
                                    "\"command\": \"npx\",\n"));
    // Here the command is the machine's own program path, so the entry counts as connected.
    zapisKonfiguraci(p, souborKlienta(PAKlientID::lmstudio),
                     QStringLiteral(R"({"mcpServers": {"kvelo": {"command": ")") + p.binarka() +
                         QStringLiteral(R"(", "args": ["--mcp"]}}})"));
    p.zapis(QStringLiteral(R"({"numStartups": 1})"), QStringLiteral(".claude.json"));
    model.obnov(true);
    model.pripoj(PAKlientID::cursor, true);
    model.prepniPostup(PAKlientID::cursor);
    model.prepniPostup(PAKlientID::chatgpt);
}

}  // namespace

std::shared_ptr<PAModel> ukazkaPripojeni(UkazkaPripojeni ukazka) {
    auto u = std::make_shared<UkazkovyPanel>();
    PAModel& model = *u->model;
    std::optional<PAKontrola> kontrola;
    switch (ukazka) {
        case UkazkaPripojeni::zadnyKlient:
            break;
        case UkazkaPripojeni::klienti:
            ruzneStavy(u->prostredi, model);
            kontrola = PAKontrola::ukazka(&KNUkazka::nazev);
            break;
        case UkazkaPripojeni::bezny:
            bezny(u->prostredi, model);
            break;
        case UkazkaPripojeni::postup:
            postup(u->prostredi, model);
            break;
    }
    // The other two states refresh the model themselves, before their connection attempts.
    if (ukazka == UkazkaPripojeni::zadnyKlient || ukazka == UkazkaPripojeni::klienti) {
        model.obnov(true);
    }
    // Only the mixed state has a sample check; the others pass none.
    model.nastavKontrolu(std::move(kontrola));
    // The pointer leads to the model but shares ownership of the whole panel, so the machine and
    // the services last as long as any copy of it.
    return {u, &model};
}

}  // namespace kvelo
