/*
 * Shows one PruvodceKrokView at a time and exchanges it when the model's change signal reports a
 * different step. prejdi() replaces the old view with a picture of it that fades out and deletes
 * itself, then builds a new view for the model's step and brings it in. Both halves run on their
 * own and share only the less-motion flag, read once at the start of a change, so a later switch
 * affects the next change.
 */
#include "ui/pruvodceokno/PruvodceObsah.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodcePatickaView.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace kvelo {

namespace {

constexpr int posunNovehoBodu = 8;
constexpr int zpozdeniNovehoMs = 140;
constexpr int prichodMs = 300;
constexpr int odchodMs = 170;
// With less motion the change is a plain fade, as long as the model's own
// step change.
constexpr int prolnutiMs = 200;

// The step just left, as a picture of it that fades out and takes no input.
class OdchazejiciKrok final : public QWidget {
public:
    OdchazejiciKrok(const QPixmap& obraz, QWidget* rodic) : QWidget(rodic), obraz_(obraz) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        // The pixmap counts device pixels: at a scale of 2, a 432 × 480 view gives 864 × 960, and
        // this turns it back to 432 × 480.
        resize(obraz.deviceIndependentSize().toSize());
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawPixmap(0, 0, obraz_); }

private:
    QPixmap obraz_;
};

QGraphicsOpacityEffect* pruhlednost(QWidget* w, double od) {
    auto* efekt = new QGraphicsOpacityEffect(w);
    efekt->setOpacity(od);
    w->setGraphicsEffect(efekt);
    return efekt;
}

// The animation has no parent. The caller must either start it with DeleteWhenStopped or add it to
// a group, which then owns it.
QPropertyAnimation* animace(QObject* cil, const QByteArray& vlastnost, const QVariant& od,
                            const QVariant& do_, int ms, QEasingCurve krivka) {
    auto* a = new QPropertyAnimation(cil, vlastnost);
    a->setStartValue(od);
    a->setEndValue(do_);
    a->setDuration(ms);
    a->setEasingCurve(krivka);
    return a;
}

}  // namespace

PruvodceObsah::PruvodceObsah(PruvodceModel& model, QWidget* rodic)
    : QWidget(rodic), model_(model), aktualni_(new PruvodceKrokView(model, model.krok(), this)) {
    setFixedSize(PruvodceKrokView::velikost);
    connect(&model, &PruvodceModel::zmena, this, [this] {
        // The model also signals changes within a step; those keep the view, and with it the focus
        // and anything typed.
        if (!aktualni_ || aktualni_->krok() != model_.krok()) {
            prejdi();
        }
    });
}

void PruvodceObsah::prejdi() {
    if (aktualni_) {
        // Grabbed while the view is still shown and its footer still active, so the picture looks
        // like what was on screen.
        auto* odchazejici = new OdchazejiciKrok(aktualni_->grab(), this);
        odchazejici->move(aktualni_->pos());
        odchazejici->show();
        // Hidden at once, deleted later: the change may come from a click on
        // its own footer, whose handler is still running.
        aktualni_->findChild<PruvodcePatickaView*>()->nastavAktivni(false);
        aktualni_->hide();
        aktualni_->deleteLater();
        auto* ven = animace(pruhlednost(odchazejici, 1), "opacity", 1.0, 0.0,
                            omezitPohyb_ ? prolnutiMs : odchodMs,
                            omezitPohyb_ ? QEasingCurve::InOutQuad : QEasingCurve::InQuad);
        connect(ven, &QAbstractAnimation::finished, odchazejici, &QObject::deleteLater);
        ven->start(QAbstractAnimation::DeleteWhenStopped);
    }
    auto* novy = new PruvodceKrokView(model_, model_.krok(), this);
    aktualni_ = novy;
    // Zero opacity and the starting position are set by hand, because the pause further down
    // passes before either animation writes a value.
    QGraphicsOpacityEffect* efekt = pruhlednost(novy, 0);
    auto* prichod = new QParallelAnimationGroup(novy);
    if (omezitPohyb_) {
        novy->move(0, 0);
        prichod->addAnimation(
            animace(efekt, "opacity", 0.0, 1.0, prolnutiMs, QEasingCurve::InOutQuad));
    } else {
        // Going forward starts at y = 8 and moves up to 0, going back starts at y = -8 and moves
        // down.
        const QPoint odkud(0, model_.dopredu() ? posunNovehoBodu : -posunNovehoBodu);
        novy->move(odkud);
        prichod->addAnimation(
            animace(novy, "pos", odkud, QPoint(0, 0), prichodMs, QEasingCurve::OutQuad));
        prichod->addAnimation(
            animace(efekt, "opacity", 0.0, 1.0, prichodMs, QEasingCurve::OutQuad));
    }
    // A finished step is drawn without the effect, so its text stays crisp.
    connect(prichod, &QAbstractAnimation::finished, novy,
            [novy] { novy->setGraphicsEffect(nullptr); });
    // A child added to a parent already on screen stays hidden until shown. This also triggers the
    // view's showEvent, which settles the focus.
    novy->show();
    if (omezitPohyb_) {
        prichod->start(QAbstractAnimation::DeleteWhenStopped);
        return;
    }
    // The outer group takes over prichod, so only the outer one is started and deleted. The new
    // step is fully there after 140 + 300 = 440 ms.
    auto* sled = new QSequentialAnimationGroup(novy);
    sled->addPause(zpozdeniNovehoMs);
    sled->addAnimation(prichod);
    sled->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace kvelo
