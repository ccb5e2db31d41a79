/*
 * Builds a panel model in a fixed state for the renders. A sample owns a substitute machine, a
 * manager over it, silent services and the model. The chosen case first shapes the machine, then
 * the model is refreshed and given its access check, and the caller gets a pointer that keeps the
 * whole sample alive.
 */
#include "app/ai/UkazkyPripojeni.h"

#include "selftest/PANahradniProstredi.h"

namespace kvelo {

namespace {

// Nothing of a render reaches the desktop.
struct TicheSluzby final : PASluzby {
    void doSchranky(const QString&) override {}
    void ukazVeSpravci(const QString&) override {}
    void ohlas(const QString&) override {}
};

struct Ukazka {
    PANahradniProstredi prostredi;
    PASpravce spravce{prostredi};
    TicheSluzby sluzby;
    // Optional so that the destructor can end the model by itself, before the machine is cleaned
    // up.
    std::optional<PAModel> model{std::in_place, spravce, sluzby};

    // The model goes before the machine it reads.
    ~Ukazka() {
        model.reset();
        prostredi.uklid();
    }
};

void ruzneStavy(PANahradniProstredi& p, PAModel& model) {
    for (const PAKlientID id : vsechnyKlienty) {
        p.nainstaluj(id);
    }
    // Running since an hour before the machine's clock, so the connection made below is newer than
    // the running program.
    p.bezi.insert(PAKatalog::klient(PAKlientID::claudeDesktop).programy.value(0),
                  p.hodiny.addSecs(-3600));
    p.zapis(QStringLiteral(R"({"mcpServers": {"kvelo": {"command": "/usr/bin/pocasi"}}})"),
            QStringLiteral(".cursor/mcp.json"));
    p.zapis(QStringLiteral(R"({"servers": {"kvelo": {"type": "stdio", "command": ")") + p.domov() +
                QStringLiteral(R"(/Stažené/kvelo", "args": ["--mcp"]}}})"),
            QStringLiteral(".config/Code/User/mcp.json"));
    // The JSON breaks off after its opening braces and cannot be parsed.
    p.zapis(QStringLiteral("{\"mcpServers\": {"), QStringLiteral(".lmstudio/mcp.json"));
    p.napodobClaudeCLI();
    model.pripoj(PAKlientID::claudeDesktop, true);
    model.pripoj(PAKlientID::claudeCode, true);
}

PAKontrola necitelnaKontrola() {
    PAKontrola k;
    k.necitelne = true;
    k.duverne = {QStringLiteral("Personální")};
    k.nahled = true;
    return k;
}

}  // namespace

std::shared_ptr<PAModel> ukazkaPripojeni(UkazkaPripojeni ukazka) {
    auto u = std::make_shared<Ukazka>();
    PAModel& model = *u->model;
    std::optional<PAKontrola> kontrola;
    switch (ukazka) {
        case UkazkaPripojeni::zadnyKlient:
            break;
        case UkazkaPripojeni::klienti:
            ruzneStavy(u->prostredi, model);
            kontrola = PAKontrola::ukazka();
            break;
        case UkazkaPripojeni::postup:
            ruzneStavy(u->prostredi, model);
            model.prepniPostup(PAKlientID::cursor);
            break;
        case UkazkaPripojeni::necitelneProjekty:
            u->prostredi.nainstaluj(PAKlientID::chatgpt);
            u->prostredi.nainstaluj(PAKlientID::lmstudio);
            kontrola = necitelnaKontrola();
            break;
    }
    model.obnov(true);
    model.nastavKontrolu(std::move(kontrola));
    // The pointer leads to the model but shares ownership of the whole sample, so its last copy
    // destroys model, services, manager and machine together.
    return {u, &model};
}

}  // namespace kvelo
