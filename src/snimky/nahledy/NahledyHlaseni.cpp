#include "Nahled.h"

#include "app/OAplikaci.h"
#include "app/hlaseni/ModelHlaseni.h"
#include "ui/DialogyQt.h"
#include "ui/hlaseni/HlaseniView.h"

namespace kvelo {

namespace {

const QString vzorAdresy = QStringLiteral("jana.novakova@example.org");

// The report window over a preview model, which shows its state and does
// nothing; the model lives as long as the scene.
std::unique_ptr<Scena> hlaseni(const QString& popis, const QString& email,
                               const ModelHlaseni::Stav& stav,
                               const QList<Hlaseni::Polozka>& balicek) {
    auto model = std::make_shared<ModelHlaseni>(popis, email, true, ModelHlaseni::Okoli{});
    model->nastavStav(stav);
    model->nastavBalicek(balicek);
    auto scena = std::make_unique<Scena>();
    scena->drzi.push_back(model);
    auto pohled = std::make_unique<HlaseniView>(*model);
    pohled->setAutoFillBackground(true);
    // Its whole height: a window's own adjustment would cut it to a part of
    // the offscreen screen.
    scena->velikost = pohled->sizeHint();
    scena->pohled = std::move(pohled);
    scena->titulekOkna = [] { return HlaseniView::titulekOkna(); };
    return scena;
}

// The about box the Help menu opens, as the real dialogs make it.
std::unique_ptr<Scena> oAplikaci() {
    auto scena = std::make_unique<Scena>();
    scena->pohled = OknaDialogu::oAplikaci(titulekOAplikaci(), textOAplikaci(), nullptr);
    scena->titulekOkna = [] { return titulekOAplikaci(); };
    return scena;
}

}  // namespace

QList<Nahled> nahledyHlaseni() {
    return {
        {QStringLiteral("o-aplikaci"), QString(), oAplikaci},
        {QStringLiteral("hlaseni"), QStringLiteral("prazdne"),
         [] { return hlaseni({}, {}, ModelHlaseni::Pise{}, {}); }},
        {QStringLiteral("hlaseni"), QStringLiteral("vyplnene"),
         [] {
             return hlaseni(
                 QStringLiteral(
                     "Přepis se nepovedl. Nahrávka je v\u00A0pořádku a\u00A0zůstala uložená.\n\n"
                     "Stalo se to po schůzce v\u00A0Teams, nahrávka měla asi hodinu."),
                 vzorAdresy, ModelHlaseni::Pise{},
                 {{QStringLiteral("souhrn.txt"), {}, 1240},
                  {QStringLiteral("kvelo.log"), {}, 184300},
                  {QStringLiteral("nahravky.json"), {}, 9870},
                  {QStringLiteral("pady/Kvelo-2026-11-18.crash"), {}, 61000}});
         }},
        {QStringLiteral("hlaseni"), QStringLiteral("odeslano"),
         [] {
             return hlaseni(QStringLiteral("Po odpojení sluchátek zmizel zvuk ostatních."),
                            vzorAdresy, ModelHlaseni::Odeslano{ModelHlaseni::textPredanoPoste()},
                            {});
         }},
    };
}

}  // namespace kvelo
