/*
 * Switches one row of fixed height between a copy button and a confirmation that the sentence was
 * copied. Both live in the same layout, and nastavZkopirovano is the one place that shows one and
 * hides the other. A click on the button or a choice in the language menu leads there, and a timer
 * leads back. The settings are kept by reference and read again at each use, so they must outlive
 * the row.
 */
#include "ui/popover/LiUpozornitUcastniky.h"

#include "ui/LiNahledVolby.h"
#include "ui/VetaProUcastniky.h"
#include "ui/spolecne/LiText.h"
#include "ui/spolecne/LiTlacitko.h"
#include "ui/spolecne/RozvrzeniBezOkraju.h"
#include "ui/spolecne/Symboly.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

namespace kvelo {

namespace {

// The symbol and the text of the confirmation, painted as one line that
// shrinks to 85 % of its size before it is cut.
class Potvrzeni : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Draws the check mark alone, 11 by 11 and centred vertically: at a height of 17 it starts at
    // y = 3. The words beside it are a separate LiText.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        kresliNahradu(p, QStringLiteral("checkmark"), QRectF(0, (height() - 11) / 2.0, 11, 11),
                      LiBarvy::vedlejsi.pro(*this));
    }
};

}  // namespace

LiUpozornitUcastniky::LiUpozornitUcastniky(const Nastaveni& nastaveni, bool zkopirovano,
                                           QWidget* rodic)
    : QWidget(rodic), nastaveni_(nastaveni) {
    // The button is as high as the row, its frame lower: the card gives it
    // room.
    setFixedHeight(LiMiry::Nahravani::vyskaUcastniku);
    auto* radek = vodorovne(0, this);
    tlacitko_ = new LiTlacitko(LiStyl::textovy(), VetaProUcastniky::nazevTlacitka, this);
    tlacitko_->nastavSymbol(QStringLiteral("bubble.left"), LiMiry::Nahravani::symbolUcastniku);
    tlacitko_->setToolTip(VetaProUcastniky::napoveda(nastaveni_));
    tlacitko_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The language is read at the click, so a change in the settings since the row was built still
    // counts.
    connect(tlacitko_, &QAbstractButton::clicked, this, [this] {
        VetaProUcastniky::zkopirujAOhlas(VetaProUcastniky::aktualniKod(nastaveni_));
        nastavZkopirovano(true);
    });
    connect(tlacitko_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& kde) { ukazNabidku(tlacitko_->mapToGlobal(kde)); });
    radek->addWidget(tlacitko_);

    potvrzeni_ = new QWidget(this);
    auto* pr = vodorovne(LiMiry::Nahravani::mezeraPotvrzeni, potvrzeni_);
    pr->setContentsMargins(LiMiry::Nahravani::predPotvrzenim, 0, 0, 0);
    text_ = new LiText(VetaProUcastniky::poZkopirovani, LiPismo::pismo(LiPismo::Popover::text),
                       LiBarvy::vedlejsi, potvrzeni_);
    auto* znak = new Potvrzeni(potvrzeni_);
    znak->setFixedSize(LiMiry::Nahravani::znakPotvrzeni);
    pr->addWidget(znak);
    pr->addWidget(text_, 1);
    radek->addWidget(potvrzeni_, 1);
    radek->addStretch(0);
    nastavZkopirovano(zkopirovano);
}

void LiUpozornitUcastniky::ukazNabidku(const QPoint& kde) {
    // exec returns only after the menu closes, so a menu on the stack lives through the choice and
    // its callback.
    QMenu nabidka(this);
    VetaProUcastniky::nabidkaJazyku(nabidka, [this] { nastavZkopirovano(true); });
    nabidka.exec(kde);
}

void LiUpozornitUcastniky::nastavZkopirovano(bool zkopirovano) {
    zkopirovano_ = zkopirovano;
    tlacitko_->setVisible(!zkopirovano);
    potvrzeni_->setVisible(zkopirovano);
    if (!zkopirovano) {
        // The tooltip quotes what the button copies now.
        tlacitko_->setToolTip(VetaProUcastniky::napoveda(nastaveni_));
    } else {
        // Shrinks to 85 % before the line is cut.
        QFont f = LiPismo::pismo(LiPismo::Popover::text);
        namespace M = LiMiry::Nahravani;
        // The width left for the words after the indent, the mark and the gap, held at 1 or more
        // for a very narrow row.
        const int misto = std::max(
            1, width() - M::predPotvrzenim - M::znakPotvrzeni.width() - M::mezeraPotvrzeni);
        if (QFontMetrics(f).horizontalAdvance(text_->text()) > misto) {
            // The cast drops the fraction: a text of 13 px gives 11.05 and so 11, unless the
            // smallest allowed size is larger.
            f.setPixelSize(
                std::max(LiPismo::Popover::nejmensi.px, int(LiPismo::Popover::text.px * 0.85)));
        }
        text_->setFont(f);
    }
    // Cancelled first in both directions, so a second copy starts the full wait anew and no old
    // timer hides a newer confirmation. With the preview option set, no timer starts and the
    // confirmation stays.
    lhuta_.zrus();
    if (zkopirovano && !LiNahledVolby::upozornenoUcastniky) {
        lhuta_.spust(naPotvrzeni, [this] { nastavZkopirovano(false); });
    }
}

}  // namespace kvelo
