/*
 * Paints two rows for two voices, each a run of upright strokes around a middle line followed by
 * one flat bar for the text. Both the size hint and the painting walk the same constant table, so
 * the spacing added up in one must match the steps taken in the other. Colours are picked at each
 * paint for a light or dark look.
 */
#include "ui/library/KNDvaHlasy.h"

#include "ui/library/KNVzhled.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace kvelo {

namespace {

constexpr int vyskaRadku = KNMiry::radekNacrtu;
constexpr int mezeraRadku = KNMiry::mezeraRadkuNacrtu;
constexpr int sirkaCary = KNMiry::caraNacrtu;
constexpr int mezeraCar = KNMiry::mezeraCarNacrtu;
constexpr int predTextem = KNMiry::predTextemNacrtu;
// The last two strokes of each voice fade out.
constexpr qreal doztraceni = 0.55;
constexpr qreal inkoustu = 0.32;

struct Hlas {
    LiBarva barva;
    std::vector<qreal> urovne;
    int text;
};

const Hlas hlasy[] = {
    {LiBarvy::ja, {0.35, 0.75, 1.0, 0.55, 0.9, 0.45, 0.25, 0.14}, 54},
    {LiBarvy::ostatni, {0.55, 0.95, 0.6, 1.0, 0.4, 0.2, 0.12}, 40},
};

int sirkaRadku(const Hlas& h) {
    const int cary = static_cast<int>(h.urovne.size());
    return cary * sirkaCary + cary * mezeraCar + predTextem + h.text;
}

}  // namespace

KNDvaHlasy::KNDvaHlasy(QWidget* rodic) : QWidget(rodic) {
    // The painting starts at the top left and does not scale, so any extra room would stay empty.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize KNDvaHlasy::sizeHint() const {
    int sirka = 0;
    for (const Hlas& h : hlasy) {
        sirka = std::max(sirka, sirkaRadku(h));
    }
    return {sirka, 2 * vyskaRadku + mezeraRadku};
}

void KNDvaHlasy::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const bool tmavy = liTmavy(*this);
    qreal y = 0;
    for (const Hlas& h : hlasy) {
        const qreal stred = y + vyskaRadku / 2.0;
        qreal x = 0;
        const auto pocet = h.urovne.size();
        for (size_t i = 0; i < pocet; ++i) {
            // No stroke is shorter than it is wide, so the quietest level still shows as a round
            // dot.
            const qreal vyska = std::max(h.urovne[i] * vyskaRadku, qreal(sirkaCary));
            // With 8 strokes, indices 6 and 7 take the weaker opacity.
            p.setBrush(h.barva.pro(tmavy, i + 2 >= pocet ? doztraceni : 1.0));
            p.drawRoundedRect(QRectF(x, stred - vyska / 2, sirkaCary, vyska), sirkaCary / 2.0,
                              sirkaCary / 2.0);
            x += sirkaCary + mezeraCar;
        }
        x += predTextem;
        p.setBrush(KNBarva::inkoust.pro(tmavy, inkoustu));
        p.drawRoundedRect(QRectF(x, stred - sirkaCary / 2.0, h.text, sirkaCary), sirkaCary / 2.0,
                          sirkaCary / 2.0);
        y += vyskaRadku + mezeraRadku;
    }
}

}  // namespace kvelo
