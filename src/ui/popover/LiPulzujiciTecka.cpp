#include "ui/popover/LiPulzujiciTecka.h"

#include "core/Hodiny.h"
#include "ui/spolecne/LiVzhled.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kvelo {

namespace {

// The pulse's period, there and back, and its faintest opacity. Eased in
// and out of each end, the opacity follows a cosine.
constexpr double periodaPulzu = 1.8;
constexpr double nejslabsi = 0.45;

constexpr double kruh = 2 * std::numbers::pi;

double fazePulzu(double uplynulo) {
    return kruh * uplynulo / periodaPulzu;
}

}  // namespace

LiPulzujiciTecka::LiPulzujiciTecka(QWidget* rodic) : QWidget(rodic) {
    setFixedSize(LiMiry::tecka, LiMiry::tecka);
    // Decorative: the time beside it says that recording is on.
    setAccessibleName({});
    setAttribute(Qt::WA_TransparentForMouseEvents);
    dalsiStupen_.setSingleShot(true);
    // Not a moment early: a step painted before it is due would be the
    // step the dot already shows.
    dalsiStupen_.setTimerType(Qt::PreciseTimer);
    connect(&dalsiStupen_, &QTimer::timeout, this, &LiPulzujiciTecka::stupenNaRade);
}

int LiPulzujiciTecka::stupen(double uplynulo) {
    return static_cast<int>(std::lround(stupnu * (1 + std::cos(fazePulzu(uplynulo))) / 2));
}

qreal LiPulzujiciTecka::pruhlednostStupne(int stupen) {
    // Full opacity exactly 1: the dot of reduced motion.
    return 1 - (1 - nejslabsi) * (stupnu - stupen) / stupnu;
}

double LiPulzujiciTecka::doDalsihoStupne(double uplynulo) {
    // The step changes where the cosine crosses a half step: at the phase
    // acos(c) on the way down and 2π − acos(c) on the way up.
    const double faze = std::fmod(fazePulzu(std::max(0.0, uplynulo)), kruh);
    double nejblizsi = kruh;
    for (int k = 0; k < stupnu; ++k) {
        const double prechod = std::acos((2.0 * k + 1) / stupnu - 1);
        for (const double f : {prechod, kruh - prechod, prechod + kruh}) {
            if (f > faze) {
                nejblizsi = std::min(nejblizsi, f - faze);
            }
        }
    }
    return nejblizsi / kruh * periodaPulzu;
}

void LiPulzujiciTecka::nastavOmezitPohyb(bool omezit) {
    omezitPohyb_ = omezit;
    obnovPulz();
    snimek();
}

void LiPulzujiciTecka::obnovPulz() {
    const bool pulzovat = isVisible() && !omezitPohyb_;
    if (pulzovat && !pulzuje_) {
        zacatekPulzu_ = Hodiny::monotonni();
    }
    pulzuje_ = pulzovat;
    if (!pulzuje_) {
        dalsiStupen_.stop();
    }
}

double LiPulzujiciTecka::uplynulo() const {
    return std::max(0.0, Hodiny::monotonni() - zacatekPulzu_);
}

int LiPulzujiciTecka::aktualniStupen() const {
    return pulzuje_ ? stupen(uplynulo()) : stupnu;
}

void LiPulzujiciTecka::snimek(bool snimekPrijde) {
    if (aktualniStupen() != namalovanyStupen_) {
        update();
    }
    if (snimekPrijde) {
        dalsiStupen_.stop();
    } else if (pulzuje_) {
        // Whole milliseconds, rounded up and one more: the timer fires just
        // after the step, where it rounds to the new one. One that fires
        // early anyway finds the step unchanged and waits again.
        dalsiStupen_.start(static_cast<int>(std::ceil(doDalsihoStupne(uplynulo()) * 1000)) + 1);
    }
}

qreal LiPulzujiciTecka::pruhlednost() const {
    return pruhlednostStupne(aktualniStupen());
}

void LiPulzujiciTecka::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    namalovanyStupen_ = aktualniStupen();
    p.setBrush(LiBarvy::nahravani.pro(*this, pruhlednostStupne(namalovanyStupen_)));
    p.drawEllipse(QRectF(rect()));
}

void LiPulzujiciTecka::showEvent(QShowEvent* udalost) {
    QWidget::showEvent(udalost);
    obnovPulz();
    snimek();
}

void LiPulzujiciTecka::hideEvent(QHideEvent* udalost) {
    QWidget::hideEvent(udalost);
    obnovPulz();
}

}  // namespace kvelo
