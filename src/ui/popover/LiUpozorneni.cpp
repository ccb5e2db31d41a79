/*
 * Lays out one notice card as a row of warning sign, text column and optional dismiss button, and
 * paints the tinted field behind them. The constructor reads the card once and picks at most one
 * set of buttons from it, so a changed notice needs a new widget. Clicks run the callbacks in
 * `akce_`, and a callback left empty does nothing. The dismiss button stands outside the layout:
 * the row reserves its width and resizeEvent places it.
 */
#include "ui/popover/LiUpozorneni.h"

#include "core/ChyboveHlasky.h"
#include "ui/LiNahledVolby.h"
#include "ui/PodrobnostiChyby.h"
#include "ui/spolecne/LiIkonoveTlacitko.h"
#include "ui/spolecne/LiText.h"
#include "ui/spolecne/LiTlacitko.h"
#include "ui/spolecne/Symboly.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kvelo {

namespace {

// The warning sign: multicoloured, or white on red on a serious card.
class Znamenko : public QWidget {
public:
    Znamenko(bool zavazne, QWidget* rodic) : QWidget(rodic), zavazne_(zavazne) {
        setFixedSize(LiMiry::Upozorneni::znak, LiMiry::Upozorneni::znak);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRectF r(0, 1, 14, 13);
        if (zavazne_) {
            kresliNahradu(p, QStringLiteral("exclamationmark.triangle.fill"), r,
                          LiBarvy::cervena.pro(*this));
        } else {
            kresliSymbol(p, QStringLiteral("exclamationmark.triangle.fill"), r);
        }
    }

private:
    bool zavazne_;
};

}  // namespace

LiUpozorneni::LiUpozorneni(const PopoverVyber::Karta& karta, Akce akce, QWidget* rodic)
    : QWidget(rodic), karta_(karta), akce_(std::move(akce)) {
    auto* radek = new QHBoxLayout(this);
    radek->setContentsMargins(LiMiry::okrajUpozorneni, LiMiry::okrajUpozorneni,
                              LiMiry::okrajUpozorneni, LiMiry::okrajUpozorneni);
    radek->setSpacing(LiMiry::mezeraUpozorneni);
    auto* znamenko = new Znamenko(karta_.zavazne, this);
    radek->addWidget(znamenko, 0, Qt::AlignTop);

    auto* sloupec = new QVBoxLayout;
    sloupec->setSpacing(LiMiry::Upozorneni::mezeraRadku);
    text_ =
        new LiText(karta_.text, LiPismo::pismo(LiPismo::Popover::text), LiBarvy::primarni, this);
    text_->setWordWrap(true);
    // Read as the card's sentence, whatever its buttons.
    text_->setAccessibleName(karta_.text);
    // The layout must ask the label how high it is at the given width. Without the
    // height-for-width flag the wrapped lines would not get the height they need.
    QSizePolicy politika(QSizePolicy::Expanding, QSizePolicy::Minimum);
    politika.setHeightForWidth(true);
    text_->setSizePolicy(politika);
    sloupec->addWidget(text_);

    auto* tlacitka = new QHBoxLayout;
    tlacitka->setSpacing(LiMiry::Upozorneni::mezeraTlacitek);
    // The order decides when a card carries several fields: details win and bring retry and
    // report, then the card's own titled action, then a settings panel. A card with none of them
    // gets no buttons.
    if (karta_.podrobnosti) {
        tlacitka->addWidget(tlacitko(ChyboveHlasky::zkusitZnovu, akce_.zkusitZnovu));
        tlacitka->addWidget(tlacitko(ChyboveHlasky::nahlasit, [this] {
            if (akce_.nahlasit) {
                akce_.nahlasit(karta_.text);
            }
        }));
    } else if (karta_.nazevAkce) {
        tlacitka->addWidget(tlacitko(*karta_.nazevAkce, akce_.proved));
    } else if (karta_.panel) {
        tlacitka->addWidget(
            tlacitko(QStringLiteral("Otevřít Nastavení"), [this, a = *karta_.panel] {
                if (akce_.otevriNastaveni) {
                    akce_.otevriNastaveni(a);
                }
            }));
    }
    // tlacitko() fills `tlacitka_`, so an empty list means that no branch above ran. The button
    // row then has no parent layout to own it and is deleted by hand.
    if (!tlacitka_.isEmpty()) {
        tlacitka->addStretch(1);
        sloupec->addLayout(tlacitka);
    } else {
        delete tlacitka;
    }
    if (karta_.podrobnosti) {
        podrobnosti_ =
            new PodrobnostiChyby(*karta_.podrobnosti, LiNahledVolby::rozbalitPodrobnosti, this);
        sloupec->addWidget(podrobnosti_);
    }
    radek->addLayout(sloupec, 1);

    // `skryt_` stays null on a card that cannot be hidden, which is why resizeEvent tests it.
    if (karta_.lzeSkryt()) {
        skryt_ = new LiIkonoveTlacitko(QStringLiteral("xmark"), QStringLiteral("Skrýt upozornění"),
                                       LiMiry::Upozorneni::symbolSkryt, akce_.skryt, this);
        // Pulled up and right into the card's margin (resizeEvent places
        // it); the row keeps the rest of its width free.
        radek->addSpacing(LiMiry::ikonoveTlacitko - LiMiry::Upozorneni::presahSkryt);
    }
}

// Makes a small secondary button, wires its click and appends it to `tlacitka_`, so the order of
// calls is the order that tlacitka() reports. The caller still has to put it into a layout.
LiTlacitko* LiUpozorneni::tlacitko(const QString& text, std::function<void()> akce) {
    auto* t = new LiTlacitko(LiStyl::vedlejsi(LiMiry::maleTlacitko, LiPismo::Popover::tlacitko.px),
                             text, this);
    connect(t, &QAbstractButton::clicked, this, [akce = std::move(akce)] {
        if (akce) {
            akce();
        }
    });
    tlacitka_.append(t);
    return t;
}

void LiUpozorneni::resizeEvent(QResizeEvent* udalost) {
    QWidget::resizeEvent(udalost);
    if (skryt_) {
        // With width 300, margin 10, overhang 4 and a button of 20, x is 300 - 10 + 4 - 20 = 274
        // and y is 6. The reserved 20 - 4 = 16 ends the row's content at 290 - 16 = 274 too.
        skryt_->move(width() - LiMiry::okrajUpozorneni + LiMiry::Upozorneni::presahSkryt -
                         LiMiry::ikonoveTlacitko,
                     LiMiry::okrajUpozorneni - LiMiry::Upozorneni::presahSkryt);
    }
}

void LiUpozorneni::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool tmavy = liTmavy(*this);
    const LiBarva barva = karta_.zavazne ? LiBarvy::cervena : LiBarvy::zluta;
    QPainterPath tvar;
    tvar.addRoundedRect(QRectF(rect()), LiMiry::polomerUpozorneni, LiMiry::polomerUpozorneni);
    p.fillPath(tvar, barva.pro(tmavy, karta_.zavazne ? 0.1 : 0.14));
    QPainterPath okraj;
    // A 0.5 wide pen centred 0.25 inside the edge covers exactly the outer half unit, so the
    // widget's bounds do not clip it. The radius shrinks by the same 0.25 to keep the corners
    // parallel to the fill.
    okraj.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25),
                         LiMiry::polomerUpozorneni - 0.25, LiMiry::polomerUpozorneni - 0.25);
    p.strokePath(okraj, QPen(barva.pro(tmavy, 0.35), 0.5));
}

}  // namespace kvelo
