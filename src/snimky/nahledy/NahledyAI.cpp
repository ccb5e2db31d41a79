#include "Nahled.h"

#include "snimky/ukazky/UkazkyPripojeni.h"
#include "ui/ai/PripojitAIView.h"

#include <QLayout>

namespace kvelo {

namespace {

// Twice this in the files: 1200 pixels.
constexpr int sirkaPanelu = 600;

// The panel over a sample machine in a temporary home, in one picture.
std::unique_ptr<Scena> panel(UkazkaPripojeni ukazka) {
    auto scena = std::make_unique<Scena>();
    std::shared_ptr<PAModel> model = ukazkaPripojeni(ukazka);
    scena->drzi.push_back(model);
    auto pohled = std::make_unique<PripojitAIView>(*model);
    pohled->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int vyska = pohled->widget()->layout()->totalHeightForWidth(sirkaPanelu);
    scena->velikost = QSize(sirkaPanelu, vyska);
    scena->pohled = std::move(pohled);
    return scena;
}

}  // namespace

QList<Nahled> nahledyAI() {
    const QString obrazovka = QStringLiteral("pripojit-ai");
    return {
        {obrazovka, QStringLiteral("bezny"), [] { return panel(UkazkaPripojeni::bezny); }},
        {obrazovka, QStringLiteral("postup"), [] { return panel(UkazkaPripojeni::postup); }},
        {obrazovka, QStringLiteral("prazdne"), [] { return panel(UkazkaPripojeni::zadnyKlient); }},
    };
}

}  // namespace kvelo
