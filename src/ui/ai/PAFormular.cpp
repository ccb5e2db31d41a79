/*
 * Building blocks for the panel's forms: a painted card, wrapping texts in the proportional or the
 * fixed font, and a row that lines buttons up with a text's first line. The row takes its offsets
 * from size hints and font metrics once, when it is built.
 */
#include "ui/ai/PAFormular.h"

#include "ui/spolecne/PAVzhled.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace kvelo {

void kresliKartu(QWidget& w, const QColor& vypln, qreal polomer) {
    QPainter p(&w);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(PABarva::primarni.pro(w, PAMiry::okrajKartyPruhlednost), 1));
    p.setBrush(vypln);
    // Half a pixel inwards on each side puts the 1 wide edge on whole pixels and keeps it inside
    // the widget.
    p.drawRoundedRect(QRectF(w.rect()).adjusted(0.5, 0.5, -0.5, -0.5), polomer, polomer);
}

LiText* paText(const QString& text, LiStylPisma styl, LiBarva barva, QWidget* rodic) {
    auto* t = new LiText(text, LiPismo::pismo(styl), barva, rodic);
    t->setWordWrap(true);
    t->setTextInteractionFlags(Qt::NoTextInteraction);
    return t;
}

LiText* paKodText(const QString& text, LiStylPisma styl, LiBarva barva, QWidget* rodic) {
    auto* t = new LiText(
        text, LiPismo::na(QFontDatabase::systemFont(QFontDatabase::FixedFont), styl), barva, rodic);
    t->setWordWrap(true);
    t->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return t;
}

void paTextSTlacitky(QHBoxLayout& radek, QWidget* text, const QFont& pismo,
                     const QList<QWidget*>& tlacitka, int mezera) {
    int vyska = 0;
    for (const QWidget* t : tlacitka) {
        vyska = std::max(vyska, t->sizeHint().height());
    }
    // Whichever is lower stands that much further down.
    const int posun = qRound((vyska - QFontMetrics(pismo).height()) / 2.0);
    // Only a positive offset becomes a top margin. Buttons 28 high beside a line of 18 give posun
    // 5: the text moves down 5 and the buttons, given -5, stay at the top. The stretch below keeps
    // the widget up when the row grows.
    const auto dolu = [](QWidget* w, int o) {
        auto* l = new QVBoxLayout;
        l->setContentsMargins(0, std::max(0, o), 0, 0);
        l->setSpacing(0);
        l->addWidget(w);
        l->addStretch(1);
        return l;
    };
    radek.setSpacing(mezera);
    radek.addLayout(dolu(text, posun), 1);
    radek.addSpacing(PAMiry::mezeraPruzna);
    for (QWidget* t : tlacitka) {
        radek.addLayout(dolu(t, -posun));
    }
}

}  // namespace kvelo
