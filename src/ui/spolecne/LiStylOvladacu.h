#pragma once

#include <QProxyStyle>

class QAbstractButton;
class QPainter;
class QRectF;
class QStyleOption;

namespace kvelo {

// Qt's stock controls in the look the painted ones share (LiTlacitko,
// LiSegmenty): check boxes and radio buttons with a drawn mark, push
// buttons as the secondary button (the default one filled), drop-downs,
// spin boxes and text fields as rounded fields (a search field's clear
// button a drawn symbol), the default button's label in the filled button's
// weight, a symbol alone on a button that opens a menu, thin scroll bars without
// arrows, titled sections as cards under their title, a tab bar of flat
// buttons, and a ring where the keyboard's focus is. Behaviour stays Qt's:
// only painting and sizes change, so a window keeps its controls and gets
// the look by `pouzijVzhledOvladacu`.
class LiStylOvladacu : public QProxyStyle {
public:
    // Over the Fusion style, whatever the desktop's: its geometry is what
    // the sizes here are measured against.
    LiStylOvladacu();

    void drawPrimitive(PrimitiveElement prvek, const QStyleOption* volba, QPainter* malir,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement prvek, const QStyleOption* volba, QPainter* malir,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl prvek, const QStyleOptionComplex* volba, QPainter* malir,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl prvek, const QStyleOptionComplex* volba, SubControl cast,
                         const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metrika, const QStyleOption* volba = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType typ, const QStyleOption* volba, const QSize& obsah,
                           const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement prvek, const QStyleOption* volba,
                         const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap ikona, const QStyleOption* volba = nullptr,
                       const QWidget* widget = nullptr) const override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
};

// The ring the look draws where the keyboard's focus is, round `r` with
// corners of `polomer`, for a widget that paints itself (`volba` taken from
// it): only while it has the focus and the user moved it there by keys.
void kresliFokusKlavesnice(QPainter& malir, const QStyleOption& volba, const QRectF& r,
                           qreal polomer);

// Gives a button the drawn symbol `nazev` (Symboly) that the look paints in
// the scheme's text colour, where an icon's picture keeps one colour in
// either scheme.
void dejSymbolTlacitku(QAbstractButton& tlacitko, const QString& nazev);

// Gives `koren` and every widget under it, now and made later, the look of
// LiStylOvladacu: one style object for the whole application. A widget
// inside one that was given the look has it already, and is left alone.
void pouzijVzhledOvladacu(QWidget& koren);

}  // namespace kvelo
