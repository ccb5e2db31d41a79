/*
 * Paints a button from a style value and turns Return into a click. The static factories fill a
 * LiStyl, which the button copies once; sizeHint and paintEvent both read it, so their margins,
 * symbol width and font must stay in step or the label gets cut. Pointer events flip najeto_ and
 * ask for a repaint, and the colour for the current palette is worked out in each paint.
 * returnStiska, which the constructor calls for its own button, hangs one shared event filter on a
 * QAbstractButton.
 */
#include "ui/spolecne/LiTlacitko.h"

#include "ui/spolecne/Symboly.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>

namespace kvelo {

namespace {

bool jeReturn(const QEvent* udalost) {
    const auto* k = static_cast<const QKeyEvent*>(udalost);
    // Enter on the number pad carries KeypadModifier, so that bit is masked out; Shift+Return or
    // Ctrl+Return does not match.
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
           (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

class ReturnStiska final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* objekt, QEvent* udalost) override {
        const QEvent::Type typ = udalost->type();
        // Both types arrive as QKeyEvent, which the cast in jeReturn relies on, so this test must
        // come first.
        if (typ != QEvent::ShortcutOverride && typ != QEvent::KeyPress) {
            return false;
        }
        // A button being destroyed is no longer one, and still gets events.
        auto* tlacitko = qobject_cast<QAbstractButton*>(objekt);
        if (!tlacitko || !jeReturn(udalost) || !tlacitko->isEnabled() ||
            (qobject_cast<QPushButton*>(tlacitko) && qobject_cast<QDialog*>(tlacitko->window()))) {
            return false;
        }
        // Accepting the ShortcutOverride makes Qt send the key on as a KeyPress instead of firing
        // a shortcut; the click waits for that second event.
        udalost->accept();
        // Repeats of a held key are swallowed without a click, so one hold presses once.
        if (typ == QEvent::KeyPress && !static_cast<QKeyEvent*>(udalost)->isAutoRepeat()) {
            tlacitko->click();
        }
        return true;
    }
};

}  // namespace

void returnStiska(QAbstractButton& tlacitko) {
    // One filter serves all buttons and belongs to the application object; the QPointer turns null
    // when it is deleted, and the next call makes a new one.
    static QPointer<ReturnStiska> filtr;
    if (!filtr) {
        filtr = new ReturnStiska(QCoreApplication::instance());
    }
    // Repeated calls leave one registration, placed ahead of filters installed earlier, since Qt
    // runs the latest first.
    tlacitko.removeEventFilter(filtr);
    tlacitko.installEventFilter(filtr);
}

LiStyl LiStyl::plochy(qreal polomer, LiBarva barva, qreal klid, qreal najeti, qreal stisk) {
    LiStyl s;
    s.druh = Druh::plochy;
    s.polomer = polomer;
    s.barva = barva;
    s.klid = klid;
    s.najeti = najeti;
    s.stisk = stisk;
    return s;
}

// The three opacities stay 0 because painting this kind ignores them: the fill keeps the colour's
// own opacity and a press lays black over it.
LiStyl LiStyl::plny(LiBarva barva, int vyska) {
    LiStyl s;
    s.druh = Druh::plny;
    s.barva = barva;
    s.vyska = vyska;
    return s;
}

LiStyl LiStyl::vedlejsi(int vyska, int pismo) {
    LiStyl s;
    s.druh = Druh::vedlejsi;
    s.klid = 0.08;
    s.najeti = 0.12;
    s.stisk = 0.17;
    s.vyska = vyska;
    s.pismo = pismo;
    return s;
}

LiStyl LiStyl::zahodit(int vyska, int pismo) {
    LiStyl s;
    s.druh = Druh::zahodit;
    s.vyska = vyska;
    s.pismo = pismo;
    s.barva = LiBarvy::zahodit;
    s.najeti = 0.08;
    s.stisk = 0.14;
    return s;
}

LiStyl LiStyl::textovy() {
    LiStyl s;
    s.druh = Druh::textovy;
    s.najeti = 0.06;
    s.stisk = 0.12;
    return s;
}

LiStyl LiStyl::rozbalovaci() {
    LiStyl s;
    s.druh = Druh::textovy;
    s.odKraje = true;
    return s;
}

int LiStyl::okraj() const {
    switch (druh) {
        case Druh::plochy:
            return 0;
        case Druh::textovy:
            return LiMiry::okrajTextovehoTlacitka;
        case Druh::vedlejsi:
        case Druh::zahodit:
            // With the limit at 26, a height of 24 gives a margin of 10, while 26 and 28 give 14.
            return vyska < LiMiry::nizkeTlacitko ? LiMiry::okrajNizkehoTlacitka
                                                 : LiMiry::okrajTlacitka;
        case Druh::plny:
            break;
    }
    return LiMiry::okrajTlacitka;
}

LiTlacitko::LiTlacitko(const LiStyl& styl, const QString& text, QWidget* rodic)
    : QAbstractButton(rodic), styl_(styl) {
    setText(text);
    setAccessibleName(text);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
    // Tab reaches the button, but a click leaves the focus where it was, for example in a text
    // field.
    setFocusPolicy(Qt::TabFocus);
    returnStiska(*this);
    if (styl_.druh != LiStyl::Druh::plochy) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
}

void LiTlacitko::nastavSymbol(const QString& nazev, int velikost) {
    symbol_ = nazev;
    velikostSymbolu_ = velikost;
    updateGeometry();
    update();
}

QFont LiTlacitko::pismo() const {
    switch (styl_.druh) {
        case LiStyl::Druh::plny:
            return LiPismo::pismo(LiPismo::Tlacitka::plny);
        case LiStyl::Druh::vedlejsi:
            return LiPismo::pismo(styl_.pismo, LiPismo::Tlacitka::vedlejsi.vaha);
        case LiStyl::Druh::zahodit:
            return LiPismo::pismo(styl_.pismo, LiPismo::Tlacitka::zahodit.vaha);
        case LiStyl::Druh::textovy:
        case LiStyl::Druh::plochy:
            break;
    }
    return LiPismo::pismo(LiPismo::Tlacitka::text);
}

QColor LiTlacitko::barvaTextu() const {
    switch (styl_.druh) {
        case LiStyl::Druh::plny:
            return LiBarvy::bila.stala();
        case LiStyl::Druh::zahodit:
            return LiBarvy::zahodit.pro(*this);
        case LiStyl::Druh::textovy:
            return (najeto_ ? LiBarvy::primarni : LiBarvy::vedlejsi).pro(*this);
        case LiStyl::Druh::vedlejsi:
        case LiStyl::Druh::plochy:
            break;
    }
    return LiBarvy::primarni.pro(*this);
}

QSize LiTlacitko::sizeHint() const {
    if (styl_.druh == LiStyl::Druh::plochy) {
        // A surface takes its size from its layout; without one both sizes are invalid, and so is
        // the hint.
        return QAbstractButton::sizeHint().expandedTo(layout() ? layout()->sizeHint() : QSize());
    }
    const QFontMetrics m(pismo());
    // A text style with a 50 px label asks for 50 + 8 + 8 = 66 px; a 13 px symbol adds 13 + 6,
    // which makes 85.
    int sirka = m.horizontalAdvance(text()) + styl_.zacatek() + styl_.okraj();
    if (!symbol_.isEmpty()) {
        sirka += velikostSymbolu_ + LiMiry::zaSymbolemTlacitka;
    }
    return {sirka, styl_.vyska};
}

void LiTlacitko::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool tmavy = liTmavy(*this);
    const QRectF r = QRectF(rect());
    QPainterPath tvar;
    tvar.addRoundedRect(r, styl_.polomer, styl_.polomer);
    const bool stisknuto = isDown();
    const qreal vypln = stisknuto ? styl_.stisk : najeto_ ? styl_.najeti : styl_.klid;

    if (!isEnabled()) {
        p.setOpacity(LiMiry::vypnuteTlacitko);
    }
    switch (styl_.druh) {
        case LiStyl::Druh::plochy:
        case LiStyl::Druh::vedlejsi:
        case LiStyl::Druh::textovy:
            p.fillPath(tvar, styl_.barva.pro(tmavy, vypln));
            break;
        case LiStyl::Druh::plny: {
            p.fillPath(tvar, styl_.barva.pro(tmavy));
            if (stisknuto) {
                // The cast cuts 45.9 to 45, so the shade is 45/255, about 0.176.
                p.fillPath(tvar, LiBarvy::cerna.stala(int(0.18 * 255) / 255.0));
            }
            QPainterPath vnitrni;
            // Inset by half the 0.5 px pen, the stroke ends at the button's edge instead of being
            // clipped there; the radius shrinks as much to keep the corners parallel.
            vnitrni.addRoundedRect(r.adjusted(0.25, 0.25, -0.25, -0.25), styl_.polomer - 0.25,
                                   styl_.polomer - 0.25);
            p.strokePath(vnitrni, QPen(LiBarvy::bila.stala(int(0.1 * 255) / 255.0), 0.5));
            break;
        }
        case LiStyl::Druh::zahodit: {
            p.fillPath(tvar, styl_.barva.pro(tmavy, vypln));
            QPainterPath vnitrni;
            vnitrni.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), styl_.polomer - 0.5,
                                   styl_.polomer - 0.5);
            p.strokePath(vnitrni, QPen(styl_.barva.pro(tmavy, 0.45), 1));
            break;
        }
    }
    // The keyboard's focus, once the user moves it by keys, as a ring on the
    // button's edge.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        QPainterPath ram;
        ram.addRoundedRect(r.adjusted(1, 1, -1, -1), styl_.polomer - 1, styl_.polomer - 1);
        p.setOpacity(1);
        p.strokePath(ram, QPen(LiBarvy::ja.pro(tmavy), 2));
        p.setOpacity(isEnabled() ? 1 : LiMiry::vypnuteTlacitko);
    }
    if (styl_.druh == LiStyl::Druh::plochy) {
        return;
    }
    const QFont f = pismo();
    const QFontMetrics m(f);
    const QColor barva = barvaTextu();
    int x = styl_.zacatek();
    if (!symbol_.isEmpty()) {
        const QRectF ctverec(x, (height() - velikostSymbolu_) / 2.0, velikostSymbolu_,
                             velikostSymbolu_);
        kresliNahradu(p, symbol_, ctverec, barva);
        x += velikostSymbolu_ + LiMiry::zaSymbolemTlacitka;
    }
    p.setFont(f);
    p.setPen(barva);
    // The width left is the measured label plus one pixel: for the 50 px label in its 66 px
    // button, 66 - 8 - 8 + 1 = 51.
    p.drawText(QRect(x, 0, width() - x - styl_.okraj() + 1, height()),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
}

void LiTlacitko::enterEvent(QEnterEvent* udalost) {
    najeto_ = true;
    update();
    QAbstractButton::enterEvent(udalost);
}

void LiTlacitko::leaveEvent(QEvent* udalost) {
    najeto_ = false;
    update();
    QAbstractButton::leaveEvent(udalost);
}

void LiTlacitko::changeEvent(QEvent* udalost) {
    // The fills and barvaTextu read the palette while painting, so a repaint is enough to follow a
    // new scheme.
    if (udalost->type() == QEvent::PaletteChange) {
        update();
    }
    QAbstractButton::changeEvent(udalost);
}

}  // namespace kvelo
