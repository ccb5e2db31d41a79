/*
 * Builds preview scenes of one panel over sample models. Each list entry holds a function that
 * creates its scene only when called.
 */
#include "Nahled.h"

#include "app/ai/UkazkyPripojeni.h"
#include "ui/ai/PripojitAIView.h"

#include <QLayout>

namespace kvelo {

namespace {

constexpr int sirkaPanelu = 640;

// The panel over a sample model, in one picture; `jenCist` is the
// read-only switch's state where the sample shows it.
std::unique_ptr<Scena> panel(UkazkaPripojeni ukazka, std::optional<bool> jenCist) {
    auto scena = std::make_unique<Scena>();
    std::shared_ptr<PAModel> model = ukazkaPripojeni(ukazka);
    // The view is given the model by reference, so the scene shares ownership to keep it alive.
    scena->drzi.push_back(model);
    auto pohled = std::make_unique<PripojitAIView>(*model, jenCist);
    pohled->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Asks the layout how tall the content is when wrapped to 640, so the whole panel fits in the
    // picture and needs no scroll bar.
    const int vyska = pohled->widget()->layout()->totalHeightForWidth(sirkaPanelu);
    scena->velikost = QSize(sirkaPanelu, vyska);
    scena->pohled = std::move(pohled);
    return scena;
}

}  // namespace

QList<Nahled> nahledyAI() {
    const QString obrazovka = QStringLiteral("pripojit-ai");
    return {
        {obrazovka, QStringLiteral("zadny-klient"),
         [] { return panel(UkazkaPripojeni::zadnyKlient, std::nullopt); }},
        {obrazovka, QStringLiteral("klienti"),
         [] { return panel(UkazkaPripojeni::klienti, true); }},
        {obrazovka, QStringLiteral("postup"), [] { return panel(UkazkaPripojeni::postup, false); }},
        {obrazovka, QStringLiteral("necitelne-projekty"),
         [] { return panel(UkazkaPripojeni::necitelneProjekty, false); }},
    };
}

}  // namespace kvelo
