#pragma once

#include "brand/ZnackaM.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <optional>

// The tray glyph: the mark in one colour with a state dot at its upper right,
// drawn with hand-tuned geometry for 1× and 2× screens.
namespace kvelo::KveloZnacka {

struct StavListy {
    enum class Druh { necinna, nabidka, nahravani, zpracovani };
    Druh druh = Druh::necinna;
    // Progress of the processing, 0 to 1; read only in that state.
    double postup = 0;

    static StavListy necinna() { return {Druh::necinna, 0}; }
    static StavListy nabidka() { return {Druh::nabidka, 0}; }
    static StavListy nahravani() { return {Druh::nahravani, 0}; }
    static StavListy zpracovani(double postup) { return {Druh::zpracovani, postup}; }

    bool operator==(const StavListy& jiny) const {
        return druh == jiny.druh && (druh != Druh::zpracovani || postup == jiny.postup);
    }
};

// The glyph's geometry in points, y upwards, on a canvas 18 points high.
struct GlyfGeo {
    M m;
    double x, y;
    QPointF tecka;
    double polomer, odstup, krouzekNabidka, krouzekPrubeh, vysec;

    static constexpr double vyska = 18;
    static constexpr double sirkaNecinna = 17;
    static constexpr double sirkaAktivni = 20;
};

// Below a scale of 1.5 the 1× geometry, from 1.5 on the 2× one.
GlyfGeo glyfGeo(double meritko);
Obrys glyfM(const GlyfGeo& geo);
// The dot of a state, to be filled with the even-odd rule; none when idle.
std::optional<QPainterPath> cestaTecky(const StavListy& stav, const GlyfGeo& geo);
void kresliGlyf(QPainter& p, const StavListy& stav, const GlyfGeo& geo, const QColor& barva,
                std::optional<QColor> barvaTecky = {}, bool jenM = false, bool jenTecka = false);

// The tray's picture of a state at a backing scale. Without a dot colour it
// is a template: an alpha mask painted in the tray's text colour; with one,
// the M takes the text colour and the dot keeps its own.
QImage obrazekDoListy(const StavListy& stav, std::optional<QColor> barvaTecky, double meritko,
                      const QColor& barvaTextu);
// The accessible description of the tray's pictures.
QString popisGlyfu();
// The picture with that description as its "Description" text, the key a
// PNG and the image readers of assistive tools know.
QImage sPopisemGlyfu(QImage obraz);

}  // namespace kvelo::KveloZnacka
