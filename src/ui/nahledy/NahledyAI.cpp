#include "Nahled.h"

#include "app/ai/PAModel.h"
#include "selftest/PANahradniProstredi.h"
#include "ui/ai/PripojitAIView.h"

#include <QLayout>

namespace kvelo {

namespace {

// The services of a render: nothing reaches the desktop.
struct TicheSluzby final : PASluzby {
    void doSchranky(const QString&) override {}
    void ukazVeSpravci(const QString&) override {}
    void ohlas(const QString&) override {}
};

constexpr int sirkaPanelu = 640;

// A machine set up by `priprav`, the panel model over it, detected once,
// and the panel. The model goes before the machine it reads.
std::unique_ptr<Scena> panel(const std::function<void(PANahradniProstredi&, PAModel&)>& priprav,
                             std::optional<PAKontrola> kontrola, std::optional<bool> jenCist) {
    auto scena = std::make_unique<Scena>();
    auto prostredi = std::make_shared<PANahradniProstredi>();
    auto spravce = std::make_shared<PASpravce>(*prostredi);
    auto sluzby = std::make_shared<TicheSluzby>();
    auto model = std::make_shared<PAModel>(*spravce, *sluzby);
    scena->drzi.push_back(poKonci([prostredi] { prostredi->uklid(); }));
    scena->drzi.push_back(prostredi);
    scena->drzi.push_back(spravce);
    scena->drzi.push_back(sluzby);
    scena->drzi.push_back(model);
    priprav(*prostredi, *model);
    model->obnov(true);
    model->nastavKontrolu(std::move(kontrola));
    auto pohled = std::make_unique<PripojitAIView>(*model, jenCist);
    // The whole panel in one picture.
    pohled->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int vyska = pohled->widget()->layout()->totalHeightForWidth(sirkaPanelu);
    scena->velikost = QSize(sirkaPanelu, vyska);
    scena->pohled = std::move(pohled);
    return scena;
}

// Claude connected while it runs (so it asks for a restart), ChatGPT not
// connected, Cursor's name taken by another server, VS Code starting
// another copy of Kvelo, LM Studio's settings damaged and Claude Code
// connected through its program.
void ruzneStavy(PANahradniProstredi& p, PAModel& model) {
    for (const PAKlientID id : vsechnyKlienty) {
        p.nainstaluj(id);
    }
    p.bezi.insert(PAKatalog::klient(PAKlientID::claudeDesktop).programy.value(0),
                  p.hodiny.addSecs(-3600));
    p.zapis(QStringLiteral(R"({"mcpServers": {"kvelo": {"command": "/usr/bin/pocasi"}}})"),
            QStringLiteral(".cursor/mcp.json"));
    p.zapis(QStringLiteral(R"({"servers": {"kvelo": {"type": "stdio", "command": ")") + p.domov() +
                QStringLiteral(R"(/Stažené/kvelo", "args": ["--mcp"]}}})"),
            QStringLiteral(".config/Code/User/mcp.json"));
    p.zapis(QStringLiteral("{\"mcpServers\": {"), QStringLiteral(".lmstudio/mcp.json"));
    p.napodobClaudeCLI();
    model.pripoj(PAKlientID::claudeDesktop, true);
    model.pripoj(PAKlientID::claudeCode, true);
}

std::unique_ptr<Scena> zadnyKlient() {
    return panel([](PANahradniProstredi&, PAModel&) {}, std::nullopt, std::nullopt);
}

std::unique_ptr<Scena> klienti() {
    return panel(ruzneStavy, PAKontrola::ukazka(), true);
}

std::unique_ptr<Scena> postupOtevreny() {
    return panel(
        [](PANahradniProstredi& p, PAModel& model) {
            ruzneStavy(p, model);
            model.prepniPostup(PAKlientID::cursor);
        },
        std::nullopt, false);
}

// A damaged project list: AI gets nothing, and no access yet.
std::unique_ptr<Scena> necitelne() {
    PAKontrola k;
    k.necitelne = true;
    k.duverne = {QStringLiteral("Personální")};
    k.nahled = true;
    return panel(
        [](PANahradniProstredi& p, PAModel&) {
            p.nainstaluj(PAKlientID::chatgpt);
            p.nainstaluj(PAKlientID::lmstudio);
        },
        k, false);
}

}  // namespace

QList<Nahled> nahledyAI() {
    const QString obrazovka = QStringLiteral("pripojit-ai");
    return {
        {obrazovka, QStringLiteral("zadny-klient"), zadnyKlient},
        {obrazovka, QStringLiteral("klienti"), klienti},
        {obrazovka, QStringLiteral("postup"), postupOtevreny},
        {obrazovka, QStringLiteral("necitelne-projekty"), necitelne},
    };
}

}  // namespace kvelo
