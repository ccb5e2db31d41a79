#pragma once

#include "ui/pruvodce/PruvodceSazba.h"
#include "ui/pruvodce/PruvodceVzhled.h"

#include <QList>

class QAbstractButton;
class QPainter;
class QVariantAnimation;
class QWidget;

namespace kvelo {

// The square check box or round radio mark, 14 × 14, and what both rows
// share: the label after it, the pressed veil, the 0.12 s change of the mark.
class PruvodceZnacka {
public:
    static constexpr qreal velikost = PruvodceMiry::znacka;
    static constexpr qreal mezera = PruvodceMiry::zaZnackou;

    // Paints the mark into `ctverec`; `zapnuti` runs from 0 (off) to 1 (on).
    static void kresli(QPainter& malir, const QRectF& ctverec, bool kulata, qreal zapnuti,
                       bool stisknuto, bool tmavy);

    // The row's label, which leaves the clicks to the row.
    static PruvodceSazba* novyPopisek(const QList<PruvodceBeh>& behy, QWidget* rodic);
    // Moves the mark over `zmena` when the row is toggled while shown.
    static void nastavZmenu(QVariantAnimation& zmena, QAbstractButton& tlacitko);
    // How far the mark is on while `zmena` runs, else 0 or 1.
    static qreal zapnuti(const QVariantAnimation& zmena, bool zapnuto);
    static QSize velikostRadku(const PruvodceSazba& popisek, int sirka);
    static void rozmistiPopisek(PruvodceSazba& popisek, const QSize& velikost);
    static void kresliRadek(QAbstractButton& radek, const PruvodceSazba& popisek, bool kulata,
                            qreal zapnuti);
    // A row that is disabled is drawn at 0.45, its label child included.
    static void ztlumPriVypnuti(QWidget& radek);
};

}  // namespace kvelo
