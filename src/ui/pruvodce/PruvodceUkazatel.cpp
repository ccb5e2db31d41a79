/*
 * Draws a row of rounded bars from a list of levels, the newest at the right. One function
 * computes every bar's rectangle and opacity from the levels, size and active flag; painting uses
 * it directly, and nastavHodnoty() uses it to compare old and new bars and skip needless repaints.
 */
#include "ui/pruvodce/PruvodceUkazatel.h"

#include <QPainter>

#include <algorithm>

namespace kvelo {

PruvodceUkazatel::PruvodceUkazatel(const QList<double>& hodnoty, PruvodceBarva barva, int vyska,
                                   bool aktivni, QWidget* rodic)
    : QWidget(rodic), hodnoty_(hodnoty), barva_(barva), aktivni_(aktivni) {
    setFixedHeight(vyska);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Mouse events pass through to whatever lies beneath the meter.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PruvodceUkazatel::nastavHodnoty(const QList<double>& hodnoty) {
    // A quiet microphone hands over many levels a second that all draw the
    // shortest bar: then the bars stand as they stood and nothing is painted.
    const bool stejne =
        std::ranges::equal(sloupce(hodnoty_, size(), aktivni_), sloupce(hodnoty, size(), aktivni_),
                           [](const Sloupec& a, const Sloupec& b) {
                               return a.obdelnik == b.obdelnik && a.pruhlednost == b.pruhlednost &&
                                      a.maHodnotu == b.maHodnotu;
                           });
    // Stored even when nothing is repainted, as the next comparison and readers of the levels need
    // the latest list.
    hodnoty_ = hodnoty;
    if (!stejne) {
        update();
    }
}

void PruvodceUkazatel::nastavAktivni(bool aktivni) {
    if (aktivni != aktivni_) {
        aktivni_ = aktivni;
        update();
    }
}

void PruvodceUkazatel::nastavBarvu(PruvodceBarva barva) {
    barva_ = barva;
    update();
}

std::vector<PruvodceUkazatel::Sloupec> PruvodceUkazatel::sloupce(const QList<double>& hodnoty,
                                                                 QSizeF velikost, bool aktivni) {
    const int n = std::max(1, int(velikost.width() / rozestup));
    // At least 1, so a meter with room for a single bar does not divide by zero.
    const double d = std::max(1, n - 1);
    const double m = velikost.height() / 2;
    const qsizetype pocet = hodnoty.size();
    std::vector<Sloupec> vysledek;
    vysledek.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // Aligns the end of the list with the last bar. For 8 bars, 20 levels use indexes 12 to
        // 19, while 5 levels give -3 to 4 and leave the first three bars without a value.
        const qsizetype k = pocet - n + i;
        const bool maHodnotu = k >= 0 && k < pocet;
        const double h = aktivni && maHodnotu
                             ? std::max(velikost.height() * hodnoty[k], sirkaSloupce)
                             : sirkaSloupce;
        // Older bars fade out to the left. With 11 bars the first has 0.3, the sixth 0.79, and
        // from the ninth on the sum passes 1 and is capped.
        const double o = aktivni ? std::min(i * 0.7 / d * 1.4 + 0.3, 1.0) : 1.0;
        vysledek.push_back({QRectF(rozestup * i, m - h / 2, sirkaSloupce, h), o, maHodnotu});
    }
    return vysledek;
}

void PruvodceUkazatel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const PruvodceBarvy b = PruvodceBarvy::pro(*this);
    QColor barva = aktivni_ && barva_ ? b.*barva_ : b.neaktivni;
    // Read before the loop, which overwrites the colour's alpha; otherwise each bar would multiply
    // the previous one's opacity.
    const qreal zaklad = barva.alphaF();
    for (const Sloupec& s : sloupce(hodnoty_, size(), aktivni_)) {
        barva.setAlphaF(float(zaklad * s.pruhlednost));
        p.setBrush(barva);
        // Half the bar's width as radius turns the shortest bar into a round dot.
        p.drawRoundedRect(s.obdelnik, sirkaSloupce / 2, sirkaSloupce / 2);
    }
}

}  // namespace kvelo
