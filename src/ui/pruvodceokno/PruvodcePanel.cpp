/*
 * Draws the panel's background and wordmark itself and leaves the rest to child widgets: mascot,
 * sentence and step list. Each model change runs obnov(), which hands the current values to all
 * three; the list has no connection to the model of its own, so it depends on this call. A new
 * sentence goes through ukazVetu(), which stores it in novaVeta_ and starts one animation, whose
 * value handler fades the label out, swaps the text and fades it in.
 */
#include "ui/pruvodceokno/PruvodcePanel.h"

#include "app/pruvodce/PruvodceModel.h"
#include "brand/Wordmark.h"
#include "ui/maskot/KveloMaskot.h"
#include "ui/pruvodce/PruvodceVzhled.h"
#include "ui/pruvodceokno/SeznamKrokuPruvodce.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QVariantAnimation>

namespace kvelo {

namespace {

constexpr int sirkaPanelu = PruvodceMiry::panelSirka;
constexpr int vyskaPanelu = PruvodceMiry::okno.height() - 2 * PruvodceMiry::panelOkraj;
constexpr int velikostMaskota = PruvodceMiry::vyskaKocky;
constexpr int horniOkrajMaskota = 70;
// The speech sentence's box; a longer sentence grows equally above and below.
constexpr QRect boxVety(10, 183, 172, 36);
constexpr QPoint seznamKroku(8, 232);
constexpr int levyOkrajWordmarku = 18;
constexpr int spodekWordmarku = 442;
// Out in 0.15 s, the new one in over 0.2 s: one animation from 0 to 1 with
// the sentence swapped at its 0.15 s.
constexpr int vetaVen = 150;
constexpr int vetaDovnitr = 200;

}  // namespace

PruvodcePanel::PruvodcePanel(PruvodceModel& model, QWidget* rodic)
    : QWidget(rodic),
      model_(model),
      maskot_(new KveloMaskot(model.maskot(), velikostMaskota, model.maskotJaPovoleno(),
                              model.maskotOstatniPovoleno(), this)),
      veta_(new QLabel(this)),
      prolinaniVety_(new QVariantAnimation(this)),
      seznam_(new SeznamKrokuPruvodce(model, this)) {
    setFixedSize(sirkaPanelu, vyskaPanelu);
    // The figure's frame stands at the top margin; the widget is larger by
    // the margin its raised ears and swinging tail need, so they are never
    // cut off.
    const QSize maskot = maskot_->sizeHint();
    // The size hint's surplus over the figure is halved and taken off the top, which leaves the
    // figure itself at 70.
    maskot_->setGeometry((sirkaPanelu - maskot.width()) / 2,
                         horniOkrajMaskota - (maskot.height() - velikostMaskota) / 2,
                         maskot.width(), maskot.height());
    seznam_->move(seznamKroku);

    QFont pismo = LiPismo::pismo(PruvodcePismo::drobny);
    pismo.setLetterSpacing(QFont::AbsoluteSpacing, 0.06);
    veta_->setFont(pismo);
    veta_->setAlignment(Qt::AlignCenter);
    veta_->setWordWrap(true);
    veta_->setText(model.veta());
    obarviVetu();
    // The effect has to stay on the label for good: the animation's handler below fetches and
    // casts it without a check.
    veta_->setGraphicsEffect(new QGraphicsOpacityEffect(veta_));
    umistiVetu();

    prolinaniVety_->setStartValue(0.0);
    prolinaniVety_->setEndValue(1.0);
    prolinaniVety_->setDuration(vetaVen + vetaDovnitr);
    connect(prolinaniVety_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // Progress turned into milliseconds of the 350 in all. At 75 ms x is 0.5 and the opacity 1
        // - 0.25 = 0.75; at 250 ms x is 0.5 again, now on the way in, and the opacity is 0.75 too.
        const double t = v.toDouble() * (vetaVen + vetaDovnitr);
        auto* efekt = static_cast<QGraphicsOpacityEffect*>(veta_->graphicsEffect());
        if (t < vetaVen) {
            const double x = t / vetaVen;
            efekt->setOpacity(1 - x * x);
            return;
        }
        // Reached on the first tick at or after 150 ms, when the label is all but invisible. Even
        // if ticks are dropped, the final value 1 lands here, so the new text is always set by the
        // end. The comparison keeps later ticks from laying it out again.
        if (veta_->text() != novaVeta_) {
            veta_->setText(novaVeta_);
            umistiVetu();
        }
        const double x = (t - vetaVen) / vetaDovnitr;
        efekt->setOpacity(1 - (1 - x) * (1 - x));
    });
    connect(&model, &PruvodceModel::zmena, this, &PruvodcePanel::obnov);
    // The levels have a change signal of their own, and only the mascot's pose is refreshed for
    // it, not the sentence or the list.
    connect(&model.urovne(), &PruvodceUrovne::zmena, this,
            [this] { maskot_->nastavStav(model_.maskot()); });
}

void PruvodcePanel::nastavOmezitPohyb(bool omezit) {
    maskot_->nastavOmezitPohyb(omezit);
    seznam_->nastavOmezitPohyb(omezit);
}

void PruvodcePanel::obnov() {
    maskot_->nastavStav(model_.maskot());
    maskot_->nastavPovoleni(model_.maskotJaPovoleno(), model_.maskotOstatniPovoleno());
    ukazVetu(model_.veta());
    seznam_->obnov();
}

void PruvodcePanel::ukazVetu(const QString& text) {
    // Repeated model changes with the same sentence must not restart the fade. Until the first new
    // sentence novaVeta_ is empty and the label alone holds the current one, hence the second
    // test.
    if (text == novaVeta_ || (novaVeta_.isEmpty() && text == veta_->text())) {
        return;
    }
    novaVeta_ = text;
    // start() does nothing on a running animation, so it is stopped first. A sentence that was
    // still waiting for its swap is then passed over in favour of the newest.
    prolinaniVety_->stop();
    prolinaniVety_->start();
}

void PruvodcePanel::umistiVetu() {
    // The text's whole height, centred on the box and never clipped.
    const int vyska = veta_->heightForWidth(boxVety.width());
    // The box spans 183 to 218 and its centre rounds down to 200, so the 1 evens that out: a
    // height of 36 starts at 201 - 18 = 183, the box's own top, and one of 54 at 174.
    veta_->setGeometry(boxVety.x(), boxVety.center().y() + 1 - vyska / 2, boxVety.width(), vyska);
}

void PruvodcePanel::obarviVetu() {
    QPalette paleta = veta_->palette();
    paleta.setColor(QPalette::WindowText, PruvodceBarvy::pro(*this).t2);
    veta_->setPalette(paleta);
}

void PruvodcePanel::changeEvent(QEvent* udalost) {
    // Only the label's palette is set in response, not the panel's, so this does not trigger
    // itself again.
    if (udalost->type() == QEvent::PaletteChange) {
        obarviVetu();
    }
    QWidget::changeEvent(udalost);
}

void PruvodcePanel::paintEvent(QPaintEvent*) {
    const PruvodceBarvy b = PruvodceBarvy::pro(*this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half the 0.75 pen, so the outline's outer edge falls exactly on the widget's edge
    // and is not cut.
    const QRectF cely(0.375, 0.375, width() - 0.75, height() - 0.75);
    p.setPen(QPen(b.panelObrys, 0.75));
    p.setBrush(b.panel);
    p.drawRoundedRect(cely, 12, 12);
    // The outline grows upwards from its baseline, which sits on the
    // wordmark's bottom edge.
    const KveloZnacka::Wordmark w = KveloZnacka::wordmark(PruvodceMiry::wordmarkX);
    // Flips the y axis: a point (x, y) of the outline lands at (18 + x, 442 - y), so one 10 above
    // the baseline is drawn at 432.
    p.fillPath(QTransform(1, 0, 0, -1, levyOkrajWordmarku, spodekWordmarku).map(w.obrys.cesta()),
               b.inkoust);
}

}  // namespace kvelo
