/*
 * Lays out a wrapping text to the right of an empty column and paints the symbol into that column
 * by hand. The text widget supplies the baseline that the symbol is placed by.
 */
#include "ui/pruvodce/PruvodcePoznamka.h"

#include "ui/spolecne/Symboly.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kvelo {

PruvodcePoznamka::PruvodcePoznamka(const QString& ikona, const QString& text, bool varovani,
                                   QWidget* rodic)
    : QWidget(rodic),
      ikona_(ikona),
      varovani_(varovani),
      text_(new PruvodceSazba(text, LiPismo::pismo(PruvodcePismo::popis),
                              varovani ? &PruvodceBarvy::t1 : &PruvodceBarvy::t2,
                              PruvodceMiry::radkovaniPoznamky)) {
    auto* radek = new QVBoxLayout(this);
    // The left margin reserves the symbol's column and the gap after it. The zero top margin lets
    // a baseline measured in text_ be used unchanged in paintEvent().
    radek->setContentsMargins(PruvodceMiry::sloupecZnaku + PruvodceMiry::zaZnakem, 0, 0, 0);
    radek->addWidget(text_);
    setAccessibleName(text);
}

void PruvodcePoznamka::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool tmavy = PruvodceBarvy::tmavy(*this);
    const QColor barva = varovani_ ? pruvodceOranzova(tmavy) : PruvodceBarvy::pro(tmavy).t2;
    // The symbol stands on the first line, as high as the note's font.
    const qreal velikost = PruvodceMiry::znakPoznamky;
    const qreal ucarie = text_->prvniUcarii();
    // Centred across the column, with the bottom edge one pixel below the baseline.
    const QRectF ctverec((PruvodceMiry::sloupecZnaku - velikost) / 2, ucarie - velikost + 1,
                         velikost, velikost);
    kresliNahradu(p, ikona_, ctverec, barva);
}

}  // namespace kvelo
