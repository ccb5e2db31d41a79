/*
 * Draws a notice as a card: a warning symbol, a title over a text, and a close button. The
 * constructor lays these out inside a translucent window that is wider than the card by the shadow
 * on both sides, and paintEvent paints the card in the same inner area. Light or dark is judged
 * from the widget's own palette, so a palette change recolours the texts and repaints.
 */
#include "ui/panely/HlaskaView.h"

#include "ui/panely/VzhledPanelu.h"
#include "ui/spolecne/LiTlacitko.h"
#include "ui/spolecne/PopisekIkony.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kvelo {

namespace V = VzhledPanelu;

namespace {

bool tmavy(const QWidget& w) {
    // lightness() runs from 0 to 255: a window colour of grey 32 counts as dark, grey 240 as
    // light.
    return w.palette().color(QPalette::Window).lightness() < 128;
}

}  // namespace

HlaskaView::HlaskaView(const QString& titulek, const QString& text, std::function<void()> zavrit,
                       QWidget* rodic)
    : QWidget(rodic) {
    auto* symbol = new PopisekIkony(this);
    symbol->nastavIkonu(kvelo::symbol(QStringLiteral("exclamationmark.triangle.fill")),
                        V::velikostSymbolu);
    symbol->setFixedSize(V::velikostSymbolu, V::velikostSymbolu);
    // The symbol only repeats what the title says.
    symbol->setAccessibleName(QString());

    titulek_ = popisekTextu(titulek, this);
    titulek_->setFont(V::pismoTitulku());
    titulek_->setWordWrap(true);
    text_ = popisekTextu(text, this);
    text_->setFont(V::pismoTextu());
    text_->setWordWrap(true);
    auto* sloupec = new QVBoxLayout;
    sloupec->setSpacing(V::mezeraTextu);
    sloupec->addWidget(titulek_);
    sloupec->addWidget(text_);

    zavrit_ =
        new LiTlacitko(LiStyl::vedlejsi(LiMiry::vyskaTlacitka, LiPismo::Tlacitka::vedlejsi.px),
                       QStringLiteral("Zavřít"), this);
    // The view does not close itself; that is up to the callback, and without one a click does
    // nothing.
    connect(zavrit_, &QAbstractButton::clicked, this, [zavrit = std::move(zavrit)] {
        if (zavrit) {
            zavrit();
        }
    });

    auto* radek = new QHBoxLayout(this);
    // The layout spans the whole window, so its margins take in the shadow as well as the card's
    // inner edge.
    radek->setContentsMargins(V::stin + V::okrajHlasky, V::stin + V::okrajHlasky,
                              V::stin + V::okrajHlasky, V::stin + V::okrajHlasky);
    radek->setSpacing(V::mezeraHlasky);
    radek->addWidget(symbol, 0, Qt::AlignTop);
    radek->addLayout(sloupec, 1);
    radek->addSpacing(V::nejmensiMezera);
    radek->addWidget(zavrit_, 0, Qt::AlignTop);
    // With the width fixed, the wrapped texts decide the height.
    setFixedWidth(V::sirkaHlasky + 2 * V::stin);
    // Around the card the window shows only the shadow.
    setAttribute(Qt::WA_TranslucentBackground);
    obarvi();
}

void HlaskaView::obarvi() {
    const bool t = tmavy(*this);
    QPalette p = titulek_->palette();
    p.setColor(QPalette::WindowText, V::text.pro(t));
    titulek_->setPalette(p);
    p.setColor(QPalette::WindowText, V::vedlejsiText.pro(t));
    text_->setPalette(p);
}

void HlaskaView::changeEvent(QEvent* udalost) {
    if (udalost->type() == QEvent::PaletteChange) {
        obarvi();
        // paintEvent picks the card's look from the palette too, so the card must be painted
        // again.
        update();
    }
    QWidget::changeEvent(udalost);
}

void HlaskaView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    V::kresliKartu(p, QRectF(rect()).adjusted(V::stin, V::stin, -V::stin, -V::stin), V::polomer,
                   tmavy(*this));
}

}  // namespace kvelo
