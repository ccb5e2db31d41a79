/*
 * Supplies the mark, label and on/off change that a button row is built from, as static functions
 * without state of their own. The row keeps the animation and the label: nastavZmenu ties toggling
 * to the animation and the animation to repaints, zapnuti reads it as an amount from 0 to 1, and
 * kresliRadek paints with that amount. velikostRadku and rozmistiPopisek must use the same offset
 * of mark plus gap, or the measured height would not fit the placed label.
 */
#include "ui/pruvodce/PruvodceZnacka.h"

#include "ui/pruvodce/PruvodceKresbaOvladacu.h"
#include "ui/pruvodce/PruvodceRamFokusu.h"
#include "ui/spolecne/Symboly.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace kvelo {

namespace {

constexpr int zmenaZnackyMs = 120;

// The mark and the label beside it: the mark on the label's first line.
QRectF ctverecZnacky(const PruvodceSazba& popisek) {
    // Only one line's height counts, however many lines the label has: a 20 px line puts the 14 px
    // mark at y = 3, and a line lower than the mark puts it at 0.
    const qreal radek = QFontMetricsF(popisek.pismo()).height();
    return {0, std::max<qreal>(0, (radek - PruvodceZnacka::velikost) / 2), PruvodceZnacka::velikost,
            PruvodceZnacka::velikost};
}

}  // namespace

void PruvodceZnacka::ztlumPriVypnuti(QWidget& radek) {
    if (radek.isEnabled()) {
        // setGraphicsEffect deletes the effect it replaces, so neither branch frees the old one.
        radek.setGraphicsEffect(nullptr);
        return;
    }
    auto* efekt = new QGraphicsOpacityEffect(&radek);
    efekt->setOpacity(PruvodceMiry::vypnuto);
    radek.setGraphicsEffect(efekt);
}

void PruvodceZnacka::nastavZmenu(QVariantAnimation& zmena, QAbstractButton& tlacitko) {
    zmena.setDuration(zmenaZnackyMs);
    zmena.setEasingCurve(QEasingCurve::OutCubic);
    // Both connections have one of the two objects as sender and the other as context, so they end
    // when either is destroyed.
    QObject::connect(&zmena, &QVariantAnimation::valueChanged, &tlacitko,
                     [&tlacitko] { tlacitko.update(); });
    QObject::connect(&tlacitko, &QAbstractButton::toggled, &zmena,
                     [&zmena, &tlacitko](bool zapnuto) {
                         // A mark set before the row is shown is simply drawn so.
                         if (!tlacitko.isVisible()) {
                             return;
                         }
                         // A toggle during a change goes on from the value reached: switched off
                         // at 0.6, the mark runs from 0.6 to 0, again over the full 120 ms. The
                         // value is read before stop, after which the state is no longer Running
                         // and the mark would jump to an end.
                         const qreal od = zmena.state() == QAbstractAnimation::Running
                                              ? zmena.currentValue().toReal()
                                              : (zapnuto ? 0.0 : 1.0);
                         zmena.stop();
                         zmena.setStartValue(od);
                         zmena.setEndValue(zapnuto ? 1.0 : 0.0);
                         zmena.start();
                     });
}

qreal PruvodceZnacka::zapnuti(const QVariantAnimation& zmena, bool zapnuto) {
    return zmena.state() == QAbstractAnimation::Running ? zmena.currentValue().toReal()
                                                        : (zapnuto ? 1.0 : 0.0);
}

QSize PruvodceZnacka::velikostRadku(const PruvodceSazba& popisek, int sirka) {
    const int odsazeni = int(PruvodceZnacka::velikost + PruvodceZnacka::mezera);
    // Only the height depends on sirka; the width returned below is that of the unwrapped label in
    // both cases.
    const int text =
        sirka > 0 ? popisek.heightForWidth(sirka - odsazeni) : popisek.sizeHint().height();
    return {odsazeni + popisek.sizeHint().width(), std::max(int(PruvodceZnacka::velikost), text)};
}

void PruvodceZnacka::rozmistiPopisek(PruvodceSazba& popisek, const QSize& velikost) {
    const int odsazeni = int(PruvodceZnacka::velikost + PruvodceZnacka::mezera);
    // A row narrower than the offset gives the label width 0, while its height is still measured
    // for a width of at least 1.
    popisek.setGeometry(odsazeni, 0, std::max(0, velikost.width() - odsazeni),
                        popisek.heightForWidth(std::max(1, velikost.width() - odsazeni)));
}

void PruvodceZnacka::kresliRadek(QAbstractButton& radek, const PruvodceSazba& popisek, bool kulata,
                                 qreal zapnuti) {
    QPainter p(&radek);
    const QRectF znacka = ctverecZnacky(popisek);
    kresli(p, znacka, kulata, zapnuti, radek.isDown(), PruvodceBarvy::tmavy(radek));
    if (pruvodceMaFokus(radek)) {
        pruvodceRamFokusu(radek, znacka,
                          kulata ? PruvodceZnacka::velikost / 2 : PruvodceMiry::polomerCtverce);
    }
}

PruvodceSazba* PruvodceZnacka::novyPopisek(const QList<PruvodceBeh>& behy, QWidget* rodic) {
    auto* popisek =
        new PruvodceSazba({}, LiPismo::pismo(PruvodcePismo::text), &PruvodceBarvy::t1, 0, rodic);
    popisek->nastavBehy(behy);
    popisek->setAttribute(Qt::WA_TransparentForMouseEvents);
    return popisek;
}

void PruvodceZnacka::kresli(QPainter& p, const QRectF& c, bool kulata, qreal zapnuti,
                            bool stisknuto, bool tmavy) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = kulata ? c.width() / 2 : PruvodceMiry::polomerCtverce;
    // The off and on looks cross-fade: at 0.25 the empty mark is drawn at opacity 0.75 and the
    // filled one over it at 0.25. At 0 or 1 only one of them is drawn.
    if (zapnuti < 1) {
        p.setOpacity(1 - zapnuti);
        pruvodceVypln(p, c, r, tmavy ? pruvodceBila(0.08) : pruvodceBila(1));
        pruvodceObrys(p, c, r, 0.75, tmavy ? pruvodceBila(0.24) : pruvodceCerna(0.24));
    }
    if (zapnuti > 0) {
        p.setOpacity(zapnuti);
        pruvodceVypln(p, c, r, PruvodceBarvy::pro(tmavy).tlacitko);
        if (kulata) {
            const qreal d = 5.6;
            pruvodceVypln(p, QRectF(c.center().x() - d / 2, c.center().y() - d / 2, d, d), d / 2,
                          pruvodceBila(1));
        } else {
            const qreal s = 8.5;
            kresliNahradu(p, QStringLiteral("checkmark"),
                          QRectF(c.center().x() - s / 2, c.center().y() - s / 2, s, s),
                          pruvodceBila(1));
        }
    }
    // The veil must not inherit the opacity left by the fade above.
    p.setOpacity(1);
    if (stisknuto) {
        pruvodceVypln(p, c, r, pruvodceCerna(0.12));
    }
    p.restore();
}

}  // namespace kvelo
