/*
 * Animates a figure inside a widget by combining a spring over its pose with timed transitions for
 * the eyes and the two ears. Setters bring the motion to the present through krok, change the
 * targets and restart the timer through rozbehni. The timer calls krok until nothing moves and no
 * step is planned, and krok then stops it. posledniKrok_ marks how far the spring has been
 * carried, and blinks are timed from that same moment. Painting advances nothing; it reads the
 * pose that krok left.
 */
#include "ui/maskot/KveloMaskot.h"

#include "core/Hodiny.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kvelo {

using KveloZnacka::KveloMaskotStav;
using KveloZnacka::MaskotPoza;
using Krivka = Prechod::Krivka;

namespace {

// Listening to both follows live levels: a firmer spring keeps up with them.
Pruzina pruzinaPro(const KveloMaskotStav& stav) {
    return stav.druh == KveloMaskotStav::Druh::naslouchaObe ? Pruzina{1, 120, 16}
                                                            : Pruzina::zOdezvy(0.45, 0.72);
}

}  // namespace

KveloMaskot::KveloMaskot(KveloMaskotStav stav, double velikost, bool jaPovoleno,
                         bool ostatniPovoleno, QWidget* rodic)
    : QWidget(rodic),
      stav_(stav),
      velikost_(velikost),
      jaPovoleno_(jaPovoleno),
      ostatniPovoleno_(ostatniPovoleno),
      jaAktivni_(jaPovoleno ? 1 : 0),
      ostatniAktivni_(ostatniPovoleno ? 1 : 0),
      posledniKrok_(Hodiny::monotonni()) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Integer division gives 16 ms. The spring is advanced by the time really elapsed, so the
    // interval sets the smoothness, not the speed.
    casovac_.setInterval(1000 / 60);
    connect(&casovac_, &QTimer::timeout, this, &KveloMaskot::krok);
    // Starting at the target pose keeps the figure from swinging in from the default pose on first
    // show.
    pruzina_.skoc(cilovaPoza(posledniKrok_));
    // A widget created in hotovo needs its blink planned here, because nastavStav ignores a state
    // equal to the current one.
    zacniMrknuti(posledniKrok_);
}

// povoleno matters only for steps 2 and 3; a number outside 1 to 6 gets the default caption.
QString KveloMaskot::veta(int krok, bool povoleno) {
    switch (krok) {
        case 1:
            return QStringLiteral("Jedno ucho pro tebe,\ndruhé pro ostatní.");
        case 2:
            return povoleno ? QStringLiteral("Kobaltové ucho\nslyší tebe.")
                            : QStringLiteral("Kobaltové ucho\nčeká na mikrofon.");
        case 3:
            return povoleno ? QStringLiteral("Nefritové ucho\nslyší ostatní.")
                            : QStringLiteral("Nefritové ucho\nčeká na zvuk počítače.");
        case 4:
            return QStringLiteral("Kdo nahrává,\nmá to říct ostatním.");
        case 5:
            return QStringLiteral("Ven jde jen text,\nzvuk nikdy.");
        case 6:
            return QStringLiteral("Obě uši nastražené.");
        default:
            return QStringLiteral("Slyší všechno,\nnic nevyzradí.");
    }
}

bool KveloMaskot::tmave() const {
    // Lightness runs from 0 to 255, so the darker half of the range counts as dark.
    return palette().window().color().lightness() < 128;
}

MaskotPoza KveloMaskot::cilovaPoza(double ted) const {
    // The target depends on how far the eyes are closed at `ted`, so it keeps moving during a
    // blink and has to be worked out again at each step.
    return KveloZnacka::pozaPohledu(stav_, zavreni_.hodnota(ted), velikost_, tmave(), omezitPohyb_);
}

double KveloMaskot::zavreni() const {
    return zavreni_.hodnota(Hodiny::monotonni());
}
double KveloMaskot::jaAktivni() const {
    return jaAktivni_.hodnota(Hodiny::monotonni());
}
double KveloMaskot::ostatniAktivni() const {
    return ostatniAktivni_.hodnota(Hodiny::monotonni());
}

void KveloMaskot::nastavStav(const KveloMaskotStav& stav) {
    if (stav == stav_) {
        return;
    }
    // Carries the spring to now while stav_ is still the old state, so the time already passed is
    // not played towards the new pose.
    krok();
    const double ted = posledniKrok_;
    stav_ = stav;
    zacniMrknuti(ted);
    if (omezitPohyb_) {
        pruzina_.skoc(cilovaPoza(ted));
    } else {
        pruzina_.cil(cilovaPoza(ted), pruzinaPro(stav_));
    }
    rozbehni();
    update();
}

void KveloMaskot::nastavPovoleni(bool jaPovoleno, bool ostatniPovoleno) {
    krok();
    const double ted = posledniKrok_;
    // A flag that does not change leaves its transition alone, so repeated calls do not restart a
    // fade under way.
    const auto zmen = [&](bool& povoleno, bool nove, Prechod& prechod) {
        if (povoleno == nove) {
            return;
        }
        povoleno = nove;
        if (omezitPohyb_) {
            prechod.nastav(nove ? 1 : 0);
        } else {
            prechod.spust(ted, nove ? 1 : 0, 0.25, Krivka::easeOut);
        }
    };
    zmen(jaPovoleno_, jaPovoleno, jaAktivni_);
    zmen(ostatniPovoleno_, ostatniPovoleno, ostatniAktivni_);
    // Needed after the fades are set: the krok above may have found nothing moving and stopped the
    // timer.
    rozbehni();
    update();
}

void KveloMaskot::nastavOmezitPohyb(bool omezit) {
    if (omezit == omezitPohyb_) {
        return;
    }
    omezitPohyb_ = omezit;
    krok();
    if (omezit) {
        // Whatever moves jumps to its end; a blink under way ends open.
        ++idMrknuti_;
        // The new id already makes these steps stale, but left in the list they would keep the
        // timer running until they fell due.
        odlozene_.clear();
        zavreni_.nastav(0);
        jaAktivni_.nastav(jaPovoleno_ ? 1 : 0);
        ostatniAktivni_.nastav(ostatniPovoleno_ ? 1 : 0);
        // Comes after the eyes are reset, since cilovaPoza reads zavreni_.
        pruzina_.skoc(cilovaPoza(posledniKrok_));
    } else {
        // Only the spring is retargeted; a blink is planned on entering hotovo, not on allowing
        // motion again.
        pruzina_.cil(cilovaPoza(posledniKrok_), pruzinaPro(stav_));
    }
    rozbehni();
    update();
}

void KveloMaskot::zacniMrknuti(double ted) {
    // A new entry into a state makes every planned step of an earlier one
    // stale: it finds its id no longer current and does nothing.
    const int id = ++idMrknuti_;
    // The target is checked as well as the value, because a closing that has only just begun still
    // reads 0.
    if (zavreni_.hodnota(ted) != 0 || zavreni_.cil() != 0) {
        zavreni_.spust(ted, 0, 0.15, Krivka::easeOut);
    }
    if (stav_.druh != KveloMaskotStav::Druh::hotovo || omezitPohyb_) {
        return;
    }
    // Entered at 10.0 s, the eyes start closing at 10.6, are shut at 11.1, start opening at 11.9
    // and are open at 12.35.
    odloz(ted, 0.6, [this, id] {
        if (id != idMrknuti_) {
            return;
        }
        // krok sets posledniKrok_ to the planned time before running the action, so a late timer
        // does not shift the blink.
        const double zacatek = posledniKrok_;
        zavreni_.spust(zacatek, 1, 0.5, Krivka::easeInOut);
        odloz(zacatek, 1.3, [this, id] {
            if (id == idMrknuti_) {
                zavreni_.spust(posledniKrok_, 0, 0.45, Krivka::easeInOut);
            }
        });
    });
}

void KveloMaskot::odloz(double ted, double za, std::function<void()> akce) {
    odlozene_.push_back({ted + za, idMrknuti_, std::move(akce)});
    rozbehni();
}

void KveloMaskot::krok() {
    const double ted = Hodiny::monotonni();
    // The planned steps in their order, each at its own time, so a long gap
    // between two steps still runs the blink as planned.
    for (;;) {
        auto dalsi =
            std::min_element(odlozene_.begin(), odlozene_.end(),
                             [](const Odlozene& a, const Odlozene& b) { return a.kdy < b.kdy; });
        if (dalsi == odlozene_.end() || dalsi->kdy > ted) {
            break;
        }
        // Taken out of the list before it runs: the action may call odloz, whose push_back can
        // invalidate the iterator.
        Odlozene krok = std::move(*dalsi);
        odlozene_.erase(dalsi);
        if (krok.id != idMrknuti_) {
            continue;
        }
        // Plays the spring up to the step's own time before the action changes the eyes. With the
        // blink above and a gap from 10.5 to 12.0, it advances 0.1 s to 10.6, then 1.3 s to 11.9,
        // and the code after the loop adds the last 0.1 s.
        pruzina_.cil(cilovaPoza(krok.kdy), pruzinaPro(stav_));
        pruzina_.krok(krok.kdy - posledniKrok_);
        posledniKrok_ = krok.kdy;
        krok.akce();
    }
    const MaskotPoza cil = cilovaPoza(ted);
    if (omezitPohyb_) {
        pruzina_.skoc(cil);
    } else {
        pruzina_.cil(cil, pruzinaPro(stav_));
        pruzina_.krok(ted - posledniKrok_);
    }
    // Never moves back, or the next step would play the same stretch of time twice.
    posledniKrok_ = std::max(posledniKrok_, ted);
    // Planned steps count as motion: during the still 0.6 s before a blink they alone may keep the
    // timer going.
    const bool dalsiPohyb = !pruzina_.vKlidu() || zavreni_.bezi(ted) || jaAktivni_.bezi(ted) ||
                            ostatniAktivni_.bezi(ted) || !odlozene_.empty();
    if (!dalsiPohyb) {
        casovac_.stop();
    }
    update();
}

void KveloMaskot::rozbehni() {
    if (!casovac_.isActive()) {
        // Time spent with the timer stopped is skipped, so it is not fed to the spring as one long
        // step.
        posledniKrok_ = std::max(posledniKrok_, Hodiny::monotonni());
        casovac_.start();
    }
}

QSize KveloMaskot::sizeHint() const {
    // The frame holds the resting figure; alert ears rise above it and the
    // tail's curl swings out, so a margin around it keeps them unclipped.
    const double okraj = 2 * okrajKVelikosti * velikost_;
    // Rounded up so that a fraction of a pixel is not cut off. A height of 100 gives a margin of
    // 20 in all and a hint 120 high.
    return {
        static_cast<int>(std::ceil(KveloZnacka::MaskotGeometrie::pomerStran() * velikost_ + okraj)),
        static_cast<int>(std::ceil(velikost_ + okraj))};
}

QRectF KveloMaskot::ramec() const {
    const double sirka = KveloZnacka::MaskotGeometrie::pomerStran() * velikost_;
    // Spare room is split evenly: in a widget 120 high, a figure of 100 starts at 10.
    return {(width() - sirka) / 2, (height() - velikost_) / 2, sirka, velikost_};
}

void KveloMaskot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const double ted = Hodiny::monotonni();
    KveloZnacka::kresliMaskota(
        p, ramec(), pruzina_.poza(),
        tmave() ? KveloZnacka::MaskotBarvy::tmave() : KveloZnacka::MaskotBarvy::svetle(),
        jaAktivni_.hodnota(ted), ostatniAktivni_.hodnota(ted));
}

void KveloMaskot::changeEvent(QEvent* udalost) {
    if (udalost->type() == QEvent::PaletteChange) {
        // The line is a little thinner on a dark background.
        krok();
        rozbehni();
    }
    QWidget::changeEvent(udalost);
}

}  // namespace kvelo
