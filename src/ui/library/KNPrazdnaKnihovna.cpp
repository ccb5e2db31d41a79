/*
 * Fills an empty-state page with a picture, a heading, a sentence and two buttons whose clicks run
 * the callbacks given to the constructor. The page starts in the state where recording is
 * possible; nastavBezServeru then switches the sentence and the record button together, in either
 * direction and any number of times.
 */
#include "ui/library/KNPrazdnaKnihovna.h"

#include "app/knihovna/KnihovnaModel.h"
#include "ui/library/KNDvaHlasy.h"
#include "ui/library/KNTexty.h"
#include "ui/library/KNVzhled.h"
#include "ui/spolecne/LiTlacitko.h"

#include <utility>

namespace kvelo {

namespace {

constexpr int vyskaTlacitka = KNMiry::tlacitkoPrazdne;

}  // namespace

KNPrazdnaKnihovna::KNPrazdnaKnihovna(std::function<void()> nahrat, std::function<void()> importovat,
                                     QWidget* rodic)
    : KNNeniObsah(new KNDvaHlasy, KNTexty::prazdnaNadpis, KNTexty::prazdnaPopis, rodic) {
    auto* tlacitkoNahrat =
        new LiTlacitko(LiStyl::plny(LiBarvy::jaPlna, vyskaTlacitka), QStringLiteral("Nahrát"));
    nahrat_ = tlacitkoNahrat;
    tlacitkoNahrat->setToolTip(KNTexty::napovedaNahrat);
    // The lambda owns the moved callback. The test matters because calling an empty std::function
    // throws std::bad_function_call.
    connect(tlacitkoNahrat, &QAbstractButton::clicked, this, [nahrat = std::move(nahrat)] {
        if (nahrat) {
            nahrat();
        }
    });
    auto* tlacitkoImportovat =
        new LiTlacitko(LiStyl::vedlejsi(vyskaTlacitka, 13), QStringLiteral("Importovat audio…"));
    connect(tlacitkoImportovat, &QAbstractButton::clicked, this,
            [importovat = std::move(importovat)] {
                if (importovat) {
                    importovat();
                }
            });
    pridejAkci(tlacitkoNahrat);
    pridejAkci(tlacitkoImportovat);
}

void KNPrazdnaKnihovna::nastavBezServeru(bool bezServeru) {
    nahrat_->setEnabled(!bezServeru);
    // Both states set the text, so passing false restores the sentence given at construction.
    nastavPopis(bezServeru ? KnihovnaModel::prazdnaBezServeru() : KNTexty::prazdnaPopis);
}

}  // namespace kvelo
