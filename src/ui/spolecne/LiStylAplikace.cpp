#include "ui/spolecne/LiStylAplikace.h"

#include "ui/spolecne/LiVzhled.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace kvelo {

void LiStylAplikace::drawPrimitive(PrimitiveElement prvek, const QStyleOption* volba, QPainter* malir,
                           const QWidget* widget) const {
    const auto* tlacitko = qstyleoption_cast<const QStyleOptionButton*>(volba);
    const bool indikator = prvek == PE_IndicatorRadioButton || prvek == PE_IndicatorCheckBox;
    if (!indikator || !tlacitko || !liTmavy(volba->palette) ||
        baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        QProxyStyle::drawPrimitive(prvek, volba, malir, widget);
        return;
    }
    // Fusion takes the outline from the window's colour: the ring as it
    // darkened by 150 %, the box's frame by 140 % and lightened by 110 %.
    // The window colour given is the one those steps turn into the outline:
    // the grey of the symbols, as far from the dark field as the light
    // palette's outline is from its white one.
    QStyleOptionButton kopie(*tlacitko);
    const QColor obrys = LiBarvy::seda.pro(true);
    kopie.palette.setColor(QPalette::Window,
                           prvek == PE_IndicatorRadioButton ? obrys.lighter(150)
                                                            : obrys.lighter(140 * 100 / 110));
    QProxyStyle::drawPrimitive(prvek, &kopie, malir, widget);
}

void pouzijStylAplikace() {
    if (dynamic_cast<LiStylAplikace*>(QApplication::style())) {
        return;
    }
    QApplication::setStyle(new LiStylAplikace(QStyleFactory::create(QApplication::style()->name())));
}

}  // namespace kvelo
