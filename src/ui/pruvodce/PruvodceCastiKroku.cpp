/*
 * Puts together the layouts that steps share, from a side inset to a whole step column. The
 * helpers return a new object or fill the widget they are given, and the step builder at the end
 * uses the column and inset helpers itself.
 */
#include "ui/pruvodce/PruvodceCastiKroku.h"

#include "ui/pruvodce/PruvodceCara.h"
#include "ui/pruvodce/PruvodceKarta.h"
#include "ui/pruvodce/PruvodceNadpis.h"
#include "ui/pruvodce/PruvodceObmena.h"
#include "ui/pruvodce/PruvodceRadekStopy.h"
#include "ui/pruvodce/PruvodceSazba.h"
#include "ui/pruvodce/PruvodceVzhled.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kvelo {

// The wrapper has no parent until the caller adds it to a layout; adding `widget` to the inner row
// makes the wrapper its parent.
QWidget* pruvodceOdsazeni(QWidget* widget, int vlevo, int vpravo) {
    auto* obal = new QWidget;
    auto* radek = new QHBoxLayout(obal);
    radek->setContentsMargins(vlevo, 0, vpravo, 0);
    radek->addWidget(widget);
    return obal;
}

QVBoxLayout* pruvodceSloupec(QWidget* widget, int mezera) {
    auto* sloupec = new QVBoxLayout(widget);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(mezera);
    return sloupec;
}

PruvodceSazba* pruvodceTitulekKarty(const QString& text) {
    auto* titulek =
        new PruvodceSazba(text, LiPismo::pismo(PruvodcePismo::titulek), &PruvodceBarvy::t1);
    titulek->nastavJedenRadek(true);
    return titulek;
}

void pruvodceKrokSeStopou(QWidget& krok, PruvodceNadpis* nadpis, QWidget* horni,
                          PruvodceRadekStopy* stopa, PruvodceObmena* poznamky) {
    // Qt keeps only the first layout of a widget, so `krok` must come without one.
    QVBoxLayout* sloupec = pruvodceSloupec(&krok);
    sloupec->addWidget(nadpis);
    sloupec->addSpacing(PruvodceMiry::kolemKartyStopy);
    auto* karta = new PruvodceKarta;
    karta->obsah().addWidget(horni);
    karta->obsah().addWidget(
        pruvodceOdsazeni(new PruvodceCara, PruvodceMiry::okrajKarty, PruvodceMiry::okrajKarty));
    karta->obsah().addWidget(stopa);
    sloupec->addWidget(karta);
    sloupec->addSpacing(PruvodceMiry::kolemKartyStopy);
    sloupec->addWidget(poznamky);
    sloupec->addStretch(1);
}

}  // namespace kvelo
