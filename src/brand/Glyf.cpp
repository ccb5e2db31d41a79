/*
 * Paints the tray picture: a one-colour M and, unless the state is idle, a dot whose shape tells
 * the state. obrazekDoListy takes the canvas width from the state and the geometry from the scale,
 * kresliGlyf fills the M and then the outline that cestaTecky builds, and the finished picture
 * gets its description text. Nothing is kept between calls.
 */
#include "brand/Glyf.h"

#include "brand/Kresleni.h"

#include <cmath>
#include <numbers>

namespace kvelo::KveloZnacka {

// The dot's edges fall on whole pixels at the nominal scales: at 1× it spans 16.5 ± 2.5, so 14 to
// 19, and at 2× 16.25 ± 2.75 points, so pixels 27 to 38.
GlyfGeo glyfGeo(double meritko) {
    if (meritko < 1.5) {
        return {{3, 2, 5, 1.0, Ocasek::lista1x}, 1, 3, {16.5, 14.5}, 2.5, 1, 1, 1.0, 1.0};
    }
    return {{3, 2, 5, 1.5, Ocasek::lista}, 1, 3, {16.25, 13.75}, 2.75, 1, 1, 0.75, 1.25};
}

Obrys glyfM(const GlyfGeo& geo) {
    return cele(geo.m).posunuty(geo.x, geo.y);
}

std::optional<QPainterPath> cestaTecky(const StavListy& stav, const GlyfGeo& geo) {
    QPainterPath cesta;
    cesta.setFillRule(Qt::OddEvenFill);
    const auto krouzek = [&](double sirka) {
        cesta.addPath(kruh(geo.tecka, geo.polomer));
        cesta.addPath(kruh(geo.tecka, geo.polomer - sirka));
    };
    switch (stav.druh) {
        case StavListy::Druh::necinna:
            return std::nullopt;
        case StavListy::Druh::nabidka:
            krouzek(geo.krouzekNabidka);
            break;
        case StavListy::Druh::nahravani:
            cesta.addPath(kruh(geo.tecka, geo.polomer));
            break;
        case StavListy::Druh::zpracovani: {
            // The wedge added below must stay inside the ring's hole, because under the even-odd
            // rule an overlap would come out empty: at 1× the hole has a radius of 1.5 and the
            // wedge 1.0.
            krouzek(geo.krouzekPrubeh);
            // A progress that is not a number shows as finished.
            const double postup = std::isnan(stav.postup) ? 1.0 : std::min(stav.postup, 1.0);
            // The wedge runs clockwise from the top, so 0.25 ends at angle 0, on the right; zero
            // or less leaves the bare ring.
            if (postup > 0) {
                QPainterPath vysec;
                vysec.moveTo(geo.tecka);
                pridejOblouk(vysec, geo.tecka, geo.vysec, geo.vysec, std::numbers::pi / 2,
                             std::numbers::pi / 2 - 2 * std::numbers::pi * postup, true);
                vysec.closeSubpath();
                cesta.addPath(vysec);
            }
            break;
        }
    }
    cesta.setFillRule(Qt::OddEvenFill);
    return cesta;
}

void kresliGlyf(QPainter& p, const StavListy& stav, const GlyfGeo& geo, const QColor& barva,
                std::optional<QColor> barvaTecky, bool jenM, bool jenTecka) {
    if (!jenTecka) {
        p.save();
        // The gap depends on the state alone, so an M drawn with jenM still leaves room for a dot
        // drawn in a separate pass.
        if (stav.druh != StavListy::Druh::necinna) {
            // A gap around the dot is cut out of the M.
            QPainterPath vyrez;
            vyrez.setFillRule(Qt::OddEvenFill);
            vyrez.addRect(QRectF(-100, -100, 300, 300));
            vyrez.addPath(kruh(geo.tecka, geo.polomer + geo.odstup));
            p.setClipPath(vyrez, Qt::IntersectClip);
        }
        vypln(p, glyfM(geo).cesta(), barva);
        p.restore();
    }
    if (!jenM) {
        // Filled directly, as vypln would force the winding rule and could close the ring's hole.
        if (const auto tecka = cestaTecky(stav, geo)) {
            p.fillPath(*tecka, barvaTecky.value_or(barva));
        }
    }
}

QImage obrazekDoListy(const StavListy& stav, std::optional<QColor> barvaTecky, double meritko,
                      const QColor& barvaTextu) {
    const double sirka =
        stav.druh == StavListy::Druh::necinna ? GlyfGeo::sirkaNecinna : GlyfGeo::sirkaAktivni;
    Platno platno(sirka, GlyfGeo::vyska, meritko);
    // A template is one colour throughout, which is the text colour; a
    // coloured dot keeps its colour beside an M in the text colour.
    kresliGlyf(platno.malir(), stav, glyfGeo(meritko), barvaTextu, barvaTecky);
    return sPopisemGlyfu(platno.obrazek());
}

QString popisGlyfu() {
    return QStringLiteral("Kvelo");
}

QImage sPopisemGlyfu(QImage obraz) {
    obraz.setText(QStringLiteral("Description"), popisGlyfu());
    return obraz;
}

}  // namespace kvelo::KveloZnacka
