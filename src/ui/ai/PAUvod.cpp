/*
 * Puts the introduction's title and text in a column and paints the symbol in the room left free
 * beside them. The text follows the read-only choice through nastavJenCist(), which the
 * constructor also uses for the first text.
 */
#include "ui/ai/PAUvod.h"

#include "app/ai/PAModel.h"
#include "ui/ai/PAFormular.h"
#include "ui/spolecne/PAVzhled.h"
#include "ui/spolecne/RozvrzeniBezOkraju.h"
#include "ui/spolecne/Symboly.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kvelo {

PAUvod::PAUvod(bool jenCist, QWidget* rodic) : QWidget(rodic) {
    auto* radek = vodorovne(PAMiry::mezeraIkony, this);
    radek->setContentsMargins(0, 2, 0, 2);
    // A spacer takes no spacing of the layout beside it.
    radek->addSpacing(PAMiry::odsazeni);
    auto* sloupec = svisle(3);
    sloupec->addWidget(paText(PATexty::uvodTitulek(), PAPismo::nazev, PABarva::primarni));
    text_ = paText({}, PAPismo::radek, PABarva::textTlumeny);
    sloupec->addWidget(text_);
    radek->addLayout(sloupec, 1);
    // Needs `text_`, so it comes after the label is made.
    nastavJenCist(jenCist);
}

void PAUvod::nastavJenCist(bool jenCist) {
    text_->setText(jenCist ? PATexty::uvodTextJenCist() : PATexty::uvodText());
}

QString PAUvod::text() const {
    return text_->text();
}

void PAUvod::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const qreal s = PAMiry::symbolUvodu;
    const qreal okraj = (PAMiry::ikona - s) / 2;
    // Centres the symbol in an icon's square that starts 2 pixels down, the layout's top margin in
    // the constructor; the two must change together. A symbol of 20 in an icon square of 28 would
    // stand at 4 across and 6 down.
    kresliDveBubliny(p, QRectF(okraj, 2 + okraj, s, s), PABarva::hlasJa.pro(*this),
                     PABarva::hlasOstatni.pro(*this));
}

}  // namespace kvelo
