#pragma once

#include "app/pruvodce/PruvodceModel.h"

#include <memory>
#include <optional>

// The first-run guide over fixed services for its renders: permissions as
// the scene sets them, a microphone that speaks and a tone check that ends
// as the scene says (or runs on), a store in memory, and nothing that
// records, plays, prompts or opens anything. Every answer comes before the
// call returns, so a scene is in its state as soon as it is built.
//
//   PruvodceNahledu n(PruvodcePovoleni::povoleno, PruvodcePovoleni::nezjisteno);
//   n.kontrola = false;                 // the tone is not heard
//   auto model = n.model(PruvodceKrok::zvukOstatnich);
//   model->spustKontrolu();
namespace kvelo {

class OpravneniNahledu final : public SluzbaOpravneni {
public:
    PruvodcePovoleni mikrofon = PruvodcePovoleni::nezjisteno;
    PruvodcePovoleni zvukSystemu = PruvodcePovoleni::nezjisteno;
    QString nazev = QStringLiteral("Vestavěný mikrofon");
    // How a check ends: heard, silent, or (none) still running.
    std::optional<bool> kontrola = true;
    bool potrebujeMikrofon = true;
    PruvodceServerZvuku server = PruvodceServerZvuku::pripraven;

    PruvodcePovoleni stav(PruvodceOpravneni o) override;
    void pozadej(PruvodceOpravneni o, std::function<void(PruvodcePovoleni)> hotovo) override;
    bool otevriNastaveni(PruvodceOpravneni) override { return true; }
    QString nazevMikrofonu() override { return nazev; }
    void spustMereniMikrofonu(std::function<void(double)> uroven) override;
    void zastavMereniMikrofonu() override {}
    void zkontrolujTicho(std::function<void(double)> uroven,
                         std::function<void(std::optional<bool>)> hotovo) override;
    void zrusKontrolu() override {}
    bool kontrolaPotrebujeMikrofon() override { return potrebujeMikrofon; }
    PruvodceServerZvuku serverZvuku() override { return server; }
};

// A voice's levels over a history's length, quiet at the start.
QList<double> urovneNahledu(double sila = 1);

struct PruvodceNahledu {
    PruvodceNahledu(PruvodcePovoleni mikrofon = PruvodcePovoleni::nezjisteno,
                    PruvodcePovoleni zvukSystemu = PruvodcePovoleni::nezjisteno);

    // A model over the services, started at `krok` and entered into it.
    std::shared_ptr<PruvodceModel> model(PruvodceKrok krok) const;

    std::shared_ptr<OpravneniNahledu> opravneni;
    PruvodceSluzby sluzby;
};

}  // namespace kvelo
