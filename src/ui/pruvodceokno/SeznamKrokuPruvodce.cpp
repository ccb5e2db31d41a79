/*
 * Lists the steps as one child widget per row, while the list itself paints only the highlight
 * beneath them. obnov() pulls each row's state from the model and, if the current step has
 * changed, moves pilulka_, the highlight's top edge, at once or by an animation that repaints on
 * each tick. Nothing here listens to the model, so the owner must call obnov() after a change. For
 * screen readers an accessibility factory gives each row an interface that reads the state
 * straight from the row.
 */
#include "ui/pruvodceokno/SeznamKrokuPruvodce.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceVzhled.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace kvelo {

namespace {

// A waiting step leaves the switch and takes the final return, which also covers a value outside
// the listed ones.
QString textStavu(PruvodceStavKroku stav) {
    switch (stav) {
        case PruvodceStavKroku::aktualni:
            return PruvodceText::a11yKrokAktualni();
        case PruvodceStavKroku::hotovo:
            return PruvodceText::a11yKrokHotovy();
        case PruvodceStavKroku::preskoceno:
            return PruvodceText::a11yKrokPreskoceny();
        case PruvodceStavKroku::ceka:
            break;
    }
    return PruvodceText::a11yKrokCeka();
}

// One step's row: its mark and name; the list draws the highlight behind it.
class RadekKroku final : public QWidget {
public:
    RadekKroku(PruvodceKrok krok, QWidget* rodic) : QWidget(rodic), krok(krok) {
        setFixedSize(SeznamKrokuPruvodce::sirkaRadku, SeznamKrokuPruvodce::vyskaRadku);
        setAccessibleName(nazev(krok));
        setAccessibleDescription(PruvodceText::a11yKrokPozice(cislo(krok), vsechnyKroky.size()));
    }

    // Called for each row on every refresh; only a real change costs a repaint.
    void nastavStav(PruvodceStavKroku novy) {
        if (novy != stav) {
            stav = novy;
            update();
        }
    }

    const PruvodceKrok krok;
    PruvodceStavKroku stav = PruvodceStavKroku::ceka;

protected:
    void paintEvent(QPaintEvent*) override {
        const PruvodceBarvy b = PruvodceBarvy::pro(*this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The mark's centre, x = 22 and half the row's height, from which the shapes below are
        // offset.
        const QPointF stredIkony(6 + 16, height() / 2.0);
        QColor barvaNazvu = b.t2;
        QFont pismo = LiPismo::pismo(PruvodcePismo::text);
        switch (stav) {
            case PruvodceStavKroku::aktualni:
                p.setPen(Qt::NoPen);
                p.setBrush(b.ja);
                p.drawEllipse(stredIkony, 3.5, 3.5);
                barvaNazvu = b.t1;
                pismo.setWeight(QFont::DemiBold);
                break;
            case PruvodceStavKroku::hotovo: {
                QPainterPath fajfka;
                fajfka.moveTo(stredIkony + QPointF(-3.5, 0.2));
                fajfka.lineTo(stredIkony + QPointF(-1, 2.8));
                fajfka.lineTo(stredIkony + QPointF(3.8, -2.8));
                p.setPen(QPen(b.t2, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawPath(fajfka);
                break;
            }
            case PruvodceStavKroku::preskoceno: {
                const QColor oranzova = pruvodceOranzova(PruvodceBarvy::tmavy(*this));
                p.setPen(QPen(oranzova, 2, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(stredIkony + QPointF(0, -4), stredIkony + QPointF(0, 1.2));
                p.setPen(Qt::NoPen);
                p.setBrush(oranzova);
                p.drawEllipse(stredIkony + QPointF(0, 4), 1.1, 1.1);
                break;
            }
            case PruvodceStavKroku::ceka:
                p.setPen(QPen(b.t3, 1));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(stredIkony, 3, 3);
                barvaNazvu = b.t3;
                break;
        }
        // The name starts at x = 38 and may run to the row's right edge, which leaves it 176 - 38
        // = 138.
        const QRect mistoNazvu(6 + 32, 0, width() - 6 - 32, height());
        // The current step's heavier name may be wider than the panel on
        // some fonts: it is set a little smaller rather than cut.
        const int velikost = pismo.pixelSize();
        // Goes down by at most two pixels: a size of 13 would try 12, then 11, and stop there. A
        // name still too wide is shortened with an ellipsis when drawn.
        while (QFontMetricsF(pismo).horizontalAdvance(nazev(krok)) > mistoNazvu.width() &&
               pismo.pixelSize() > velikost - 2) {
            pismo.setPixelSize(pismo.pixelSize() - 1);
        }
        // Set before the text is drawn, because p.fontMetrics() must measure the reduced font for
        // the ellipsis to fall in the right place.
        p.setFont(pismo);
        p.setPen(barvaNazvu);
        p.drawText(mistoNazvu, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(nazev(krok), Qt::ElideRight, mistoNazvu.width()));
    }
};

// Presents a row as a list item: the step's state is its value, and the current step counts as the
// selected item. Name and description come from the widget through the base class.
class PristupnyRadek final : public QAccessibleWidget {
public:
    explicit PristupnyRadek(RadekKroku* radek) : QAccessibleWidget(radek, QAccessible::ListItem) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return textStavu(radek().stav);
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = radek().stav == PruvodceStavKroku::aktualni;
        return s;
    }
    int childCount() const override { return 0; }

private:
    // The cast holds because tovarnaRadku() creates this interface only for an object it has
    // recognised as a RadekKroku.
    const RadekKroku& radek() const { return *static_cast<const RadekKroku*>(widget()); }
};

// Qt may ask this about any object in the application, so anything but a row gets null and is left
// to other factories. RadekKroku has no Q_OBJECT and its class name reads as plain QWidget, which
// is why the C++ type is tested instead of the name.
QAccessibleInterface* tovarnaRadku(const QString&, QObject* objekt) {
    if (auto* r = dynamic_cast<RadekKroku*>(objekt)) {
        return new PristupnyRadek(r);
    }
    return nullptr;
}

}  // namespace

SeznamKrokuPruvodce::SeznamKrokuPruvodce(PruvodceModel& model, QWidget* rodic)
    : QWidget(rodic),
      model_(model),
      posun_(new QVariantAnimation(this)),
      pilulka_(horniOkraj(model.krok())),
      aktualni_(model.krok()) {
    // Runs once per process, however many lists are made, and before the rows exist: Qt keeps the
    // first interface it creates for an object, so a factory installed later could miss them.
    static const bool tovarna = [] {
        QAccessible::installFactory(&tovarnaRadku);
        return true;
    }();
    Q_UNUSED(tovarna);
    // The gap after the last row is taken off again: eight steps give 8 × 23 - 2 = 182.
    setFixedSize(sirkaRadku,
                 static_cast<int>(vsechnyKroky.size()) * (vyskaRadku + mezera) - mezera);
    setAccessibleName(PruvodceText::a11ySeznamKroku());
    for (PruvodceKrok krok : vsechnyKroky) {
        auto* radek = new RadekKroku(krok, this);
        radek->move(0, static_cast<int>(horniOkraj(krok)));
        // Appended in the order of vsechnyKroky, which must match the numbering by cislo(),
        // because radek() finds a row by that number.
        radky_.append(radek);
    }
    // A spring without overshoot over 0.38 s.
    posun_->setDuration(380);
    posun_->setEasingCurve(QEasingCurve::OutCubic);
    connect(posun_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        pilulka_ = v.toDouble();
        update();
    });
    // pilulka_ and aktualni_ already stand at the model's step, so this only fills in the row
    // states and nothing slides.
    obnov();
}

// Steps count from 1 and rows are 23 apart: step 1 lies at 0, step 3 at 46.
double SeznamKrokuPruvodce::horniOkraj(PruvodceKrok krok) {
    return (cislo(krok) - 1) * (vyskaRadku + mezera);
}

QWidget* SeznamKrokuPruvodce::radek(PruvodceKrok krok) const {
    // value() gives null instead of failing when the number has no row.
    return radky_.value(cislo(krok) - 1);
}

void SeznamKrokuPruvodce::obnov() {
    for (QWidget* w : radky_) {
        auto* r = static_cast<RadekKroku*>(w);
        r->nastavStav(model_.stavKroku(r->krok));
    }
    if (model_.krok() == aktualni_) {
        return;
    }
    aktualni_ = model_.krok();
    // A slide still running would overwrite pilulka_ on its next tick, also after the jump made
    // for less motion.
    posun_->stop();
    if (omezitPohyb_) {
        pilulka_ = horniOkraj(aktualni_);
        update();
        return;
    }
    // Starts from where the highlight is drawn now, so a change in the middle of a slide carries
    // on from there without a jump back to a row.
    posun_->setStartValue(pilulka_);
    posun_->setEndValue(horniOkraj(aktualni_));
    posun_->start();
}

// A parent is painted before its children, which puts the highlight behind the rows' marks and
// names.
void SeznamKrokuPruvodce::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(PruvodceBarvy::pro(*this).pilulka);
    p.drawRoundedRect(QRectF(0, pilulka_, sirkaRadku, vyskaRadku), 7, 7);
}

}  // namespace kvelo
