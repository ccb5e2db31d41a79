#pragma once

#include "ui/spolecne/LiVzhled.h"

#include <QAbstractButton>

namespace kvelo {

// The tray views' five button styles, one painted button. Fills and
// colours switch at once when the pointer or the press changes; none
// animates.
struct LiStyl {
    enum class Druh {
        plochy,    // a surface that tints its own content
        plny,      // filled in a colour, white label
        vedlejsi,  // secondary: a faint primary fill
        zahodit,   // the discard button: red text and border
        textovy,   // a text that shows a fill under the pointer
    };
    Druh druh = Druh::textovy;
    qreal polomer = LiMiry::polomerTlacitka;
    LiBarva barva = LiBarvy::primarni;
    // Fill opacities at rest, under the pointer and pressed.
    qreal klid = 0;
    qreal najeti = 0;
    qreal stisk = 0;
    int vyska = LiMiry::vyskaTlacitka;
    // The label's size in pixels; a secondary button's, in its weight.
    int pismo = LiPismo::Tlacitka::vedlejsi.px;

    static LiStyl plochy(qreal polomer, LiBarva barva, qreal klid, qreal najeti, qreal stisk);
    static LiStyl plny(LiBarva barva, int vyska);
    static LiStyl vedlejsi(int vyska, int pismo);
    // The discard button; in a row of low secondary buttons, at their
    // height and label size.
    static LiStyl zahodit(int vyska = LiMiry::vyskaTlacitka,
                          int pismo = LiPismo::Tlacitka::zahodit.px);
    static LiStyl textovy();
    // A switch that opens more below it (a chevron and its text): the text
    // style starting at its very edge, so that it lines up with the texts
    // and buttons of the column it stands in; no fill, its label darkens
    // under the pointer.
    static LiStyl rozbalovaci();

    // The label's side margin: smaller for a low secondary button and the
    // text style, none for a surface.
    int okraj() const;
    // Where the symbol or the label begins: the side margin, none for a
    // switch that starts at its edge.
    int zacatek() const { return odKraje ? 0 : okraj(); }

    bool odKraje = false;
};

// Lets Return and Enter press `tlacitko` while it has the focus, as Space
// does, before any shortcut of its window on those keys. A push button of a
// dialog is left to the dialog, which presses it itself when it may.
void returnStiska(QAbstractButton& tlacitko);

// A button in one of the styles: a text with an optional symbol before it,
// or, in the surface style, whatever child widgets its layout holds.
class LiTlacitko : public QAbstractButton {
    Q_OBJECT

public:
    LiTlacitko(const LiStyl& styl, const QString& text = {}, QWidget* rodic = nullptr);

    // A symbol drawn before the text, `velikost` pixels high.
    void nastavSymbol(const QString& nazev, int velikost);
    const LiStyl& styl() const { return styl_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* udalost) override;
    void enterEvent(QEnterEvent* udalost) override;
    void leaveEvent(QEvent* udalost) override;
    void changeEvent(QEvent* udalost) override;

private:
    QFont pismo() const;
    QColor barvaTextu() const;

    LiStyl styl_;
    QString symbol_;
    int velikostSymbolu_ = 0;
    bool najeto_ = false;
};

}  // namespace kvelo
