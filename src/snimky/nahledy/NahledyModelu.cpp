/*
 * Stacks the download panel's sample states into one tall widget and offers it as a single
 * preview. The states come from ukazkoveSouhrny, so a state added there gets its block here
 * without a change.
 */
#include "Nahled.h"

#include "snimky/ukazky/UkazkoveSouhrny.h"
#include "ui/models/StahovaniModeluObsah.h"
#include "ui/spolecne/ProstyText.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace kvelo {

namespace {

constexpr int sirkaArchuModelu = 440;
constexpr int velikostPopisku = 10;

// Every prepared state of the download panel on one sheet, one captioned
// block under the other, a divider between two blocks.
std::unique_ptr<Scena> stavyModelu() {
    auto arch = std::make_unique<QWidget>();
    arch->setAutoFillBackground(true);
    arch->setFixedWidth(sirkaArchuModelu);
    auto* sloupec = new QVBoxLayout(arch.get());
    // No margins or spacing here: the dividers run the full width, and each block brings its own
    // inset.
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(0);
    const QList<UkazkovySouhrn> souhrny = ukazkoveSouhrny();
    for (qsizetype i = 0; i < souhrny.size(); ++i) {
        // A divider goes before each block but the first, so three states get two and an empty
        // list none.
        if (i > 0) {
            auto* cara = new QFrame(arch.get());
            cara->setFrameShape(QFrame::HLine);
            cara->setFrameShadow(QFrame::Plain);
            cara->setForegroundRole(QPalette::Mid);
            sloupec->addWidget(cara);
        }
        auto* blok = new QWidget(arch.get());
        auto* obsah = new QVBoxLayout(blok);
        obsah->setContentsMargins(20, 14, 20, 14);
        obsah->setSpacing(8);
        obsah->addWidget(
            popisekTextu(souhrny[i].popisek, velikostPopisku, QFont::Normal, true, blok));
        // The action callback is empty, so the panel's actions lead nowhere in a preview.
        obsah->addWidget(new StahovaniModeluObsah(
            souhrny[i].souhrn, false, [](AkceModelu) {}, blok));
        sloupec->addWidget(blok);
    }
    auto scena = std::make_unique<Scena>();
    // The dividers and blocks are children of the sheet, so this one move hands them all to the
    // scene.
    scena->pohled = std::move(arch);
    return scena;
}

}  // namespace

QList<Nahled> nahledyModelu() {
    return {{QStringLiteral("model-stavy"), QString(), stavyModelu}};
}

}  // namespace kvelo
