/*
 * Computes a panel's top left corner in two ways: next to the tray item when its rectangle is
 * known and a screen can be found for it, otherwise in the top right corner of a screen. umisteni
 * works only on what it is given, while naObrazovkach collects the current screens and passes them
 * on.
 */
#include "ui/panely/UmisteniPanelu.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace kvelo::UmisteniPanelu {

namespace {

const Obrazovka* obrazovkaIkony(const QRectF& ikona, const QList<Obrazovka>& obrazovky,
                                int hlavni) {
    const QPointF stred = ikona.center();
    for (const Obrazovka& o : obrazovky) {
        if (QRectF(o.obrys).contains(stred)) {
            return &o;
        }
    }
    for (const Obrazovka& o : obrazovky) {
        const QRectF r(o.obrys);
        if (r.left() <= stred.x() && stred.x() <= r.right()) {
            return &o;
        }
    }
    if (hlavni >= 0 && hlavni < obrazovky.size()) {
        // The result points into the caller's list and is valid only as long as that list is
        // unchanged.
        return &obrazovky[hlavni];
    }
    return nullptr;
}

}  // namespace

QPoint umisteni(const std::optional<QRect>& ikona, const QList<Obrazovka>& obrazovky, int hlavni,
                QSize velikost, Roh roh) {
    const int w = velikost.width();
    if (ikona && !ikona->isEmpty()) {
        if (const Obrazovka* o = obrazovkaIkony(QRectF(*ikona), obrazovky, hlavni)) {
            const QRect& v = o->dostupna;
            const int vlevo = v.x() + odOkraje;
            const int vpravo = v.x() + v.width() - w - odOkraje;
            int x = int(std::floor(QRectF(*ikona).center().x() - w / 2.0));
            // The right limit is applied last, so a panel too wide for the area overhangs on the
            // left. In an area 1920 wide from x = 0, a 320 wide panel centred on 1900 would start
            // at 1740 and is moved to 1592.
            x = std::min(std::max(x, vlevo), vpravo);
            // A panel at the bottom of the screen (or an item low on a side
            // panel) gets the panel above the item, kept inside the area.
            const bool dole = QRectF(*ikona).center().y() > QRectF(o->obrys).center().y();
            // With an area from 0 to 1040, an item at y = 1045 and a panel 300 high, y is 1040 - 6
            // - 300 = 734. A panel too tall to fit above stays at the area's top.
            const int y = dole ? std::max(v.y(), std::min(v.y() + v.height(), ikona->y()) -
                                                     podIkonou - velikost.height())
                               : std::max(v.y(), ikona->y() + ikona->height()) + podIkonou;
            return {x, y};
        }
    }
    QRect v = bezObrazovky;
    if (hlavni >= 0 && hlavni < obrazovky.size()) {
        v = obrazovky[hlavni].dostupna;
    } else if (!obrazovky.isEmpty()) {
        v = obrazovky.first().dostupna;
    }
    return {v.x() + v.width() - w - roh.zprava, v.y() + roh.shora};
}

QPoint naObrazovkach(const std::optional<QRect>& ikona, QSize velikost, Roh roh) {
    QList<Obrazovka> obrazovky;
    for (const QScreen* s : QGuiApplication::screens()) {
        obrazovky.append({s->geometry(), s->availableGeometry()});
    }
    // indexOf gives -1 when there is no primary screen, which umisteni accepts as none.
    const int hlavni = int(QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen()));
    return umisteni(ikona, obrazovky, hlavni, velikost, roh);
}

}  // namespace kvelo::UmisteniPanelu
