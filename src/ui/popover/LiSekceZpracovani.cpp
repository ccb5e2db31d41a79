/*
 * Builds a heading and, below it, one row per recording, in the order of the list given. The
 * contents are set up once, in the constructor.
 */
#include "ui/popover/LiSekceZpracovani.h"

#include "app/popover/LiTextyZpracovani.h"
#include "ui/popover/LiNadpisSekce.h"
#include "ui/spolecne/RozvrzeniBezOkraju.h"

#include <QVBoxLayout>

namespace kvelo {

LiSekceZpracovani::LiSekceZpracovani(const QList<Seance>& seance, bool pozastaveno,
                                     const QDateTime& ted, const LiRadekZpracovani::Akce& akce,
                                     QWidget* rodic)
    : QWidget(rodic) {
    auto* sloupec = svisle(LiMiry::Zpracovani::podNadpisem, this);
    nadpis_ = liNadpisSekce(LiTextyZpracovani::nadpis(seance), this);
    sloupec->addWidget(nadpis_);
    auto* radky = new QVBoxLayout;
    // The side inset belongs to the rows' layout alone, so it does not shift the heading.
    radky->setContentsMargins(LiMiry::odsazeniNadpisu, 0, LiMiry::odsazeniNadpisu, 0);
    radky->setSpacing(LiMiry::mezeraRadkuZpracovani);
    for (const Seance& s : seance) {
        auto* radek = new LiRadekZpracovani(s, pozastaveno, ted, akce, this);
        radky->addWidget(radek);
        // The rows are children of this widget, which deletes them; the list only points at them.
        radky_.append(radek);
    }
    sloupec->addLayout(radky);
}

}  // namespace kvelo
