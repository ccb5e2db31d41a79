/*
 * Builds a section once, in the constructor: a heading above either one row per transcript or, for
 * an empty list, a wrapped hint. Later only the hint's sentence can change, through
 * nastavBezServeru.
 */
#include "ui/popover/LiSekcePosledni.h"

#include "ui/popover/LiNadpisSekce.h"
#include "ui/spolecne/RozvrzeniBezOkraju.h"

#include <QVBoxLayout>

namespace kvelo {

LiSekcePosledni::LiSekcePosledni(const QList<Prepis>& prepisy, const QList<Projekt>& projekty,
                                 const QDateTime& ted, const LiRadekPrepisu::Akce& akce,
                                 QWidget* rodic)
    : QWidget(rodic) {
    auto* sloupec = svisle(LiMiry::Posledni::podNadpisem, this);
    sloupec->addWidget(liNadpisSekce(QStringLiteral("Poslední"), this));
    if (prepisy.isEmpty()) {
        napoveda_ =
            new LiText(prazdna, LiPismo::pismo(LiPismo::Popover::text), LiBarvy::vedlejsi, this);
        napoveda_->setWordWrap(true);
        napoveda_->setContentsMargins(LiMiry::odsazeniNadpisu, LiMiry::Posledni::nadNapovedou,
                                      LiMiry::odsazeniNadpisu, LiMiry::Posledni::podNapovedou);
        sloupec->addWidget(napoveda_);
        // On this path radky_ stays empty; on the other napoveda_ stays null, so the two never
        // coexist.
        return;
    }
    auto* radky = new QVBoxLayout;
    radky->setSpacing(0);
    for (const Prepis& p : prepisy) {
        auto* radek = new LiRadekPrepisu(p, projekty, ted, akce, this);
        radky->addWidget(radek);
        radky_.append(radek);
    }
    sloupec->addLayout(radky);
}

void LiSekcePosledni::nastavBezServeru(bool bezServeru) {
    // With transcripts listed there is no hint, and the call changes nothing.
    if (napoveda_) {
        napoveda_->setText(bezServeru ? prazdnaBezServeru : prazdna);
    }
}

}  // namespace kvelo
