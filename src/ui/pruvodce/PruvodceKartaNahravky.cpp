/*
 * Builds the card that shows a recording and its transcription: a header with the state, a
 * divider, and below it two level tracks or an error note. The phase handed to the constructor
 * picks the header's mark, its state text and its right-hand part, and then the body. While
 * recording, each change signal of the levels runs one refresh that rewrites the stopwatch, the
 * state text and the header's accessible name.
 */
#include "ui/pruvodce/PruvodceKartaNahravky.h"

#include "app/pruvodce/PruvodceKrokZkusebniFormat.h"
#include "app/pruvodce/PruvodceModel.h"
#include "ui/pruvodce/PruvodceCara.h"
#include "ui/pruvodce/PruvodceCastiKroku.h"
#include "ui/pruvodce/PruvodceKarta.h"
#include "ui/pruvodce/PruvodcePoznamka.h"
#include "ui/pruvodce/PruvodcePruhPostupu.h"
#include "ui/pruvodce/PruvodceRadekTextu.h"
#include "ui/pruvodce/PruvodceStopaUkazatel.h"
#include "ui/pruvodce/PruvodceZnak.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace kvelo {

namespace {

using Druh = PruvodceFazeNahravky::Druh;
namespace F = PruvodceKrokZkusebniFormat;

namespace Miry = PruvodceMiry::Zkusebni;

// The header's mark before and while recording: a 9 × 9 ring in `t3`, or a
// red dot.
class Tecka : public QWidget {
public:
    explicit Tecka(bool plna) : plna_(plna) { setFixedSize(Miry::znacka, Miry::znacka); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const PruvodceBarvy b = PruvodceBarvy::pro(*this);
        if (plna_) {
            p.setPen(Qt::NoPen);
            p.setBrush(b.cervena);
            p.drawEllipse(QRectF(rect()));
            return;
        }
        constexpr qreal cara = 1.25;
        p.setPen(QPen(b.t3, cara));
        p.setBrush(Qt::NoBrush);
        // The pen is centred on the path, so the ellipse is inset by half its width, 0.625: a mark
        // 9 wide gets a path 7.75 across, and the ring's outer edge meets the widget's edge
        // instead of being cut off.
        p.drawEllipse(QRectF(rect()).adjusted(cara / 2, cara / 2, -cara / 2, -cara / 2));
    }

private:
    bool plna_;
};

// The transcription's progress while nobody knows how far it is: a cobalt
// stretch sliding along the track, 120 wide.
class BezPostupu : public QWidget {
public:
    BezPostupu() {
        setFixedSize(Miry::sirkaPruhu, PruvodcePruhPostupu::vyska);
        setAccessibleName(PruvodceText::stavPrepisuje());
        // It starts a third of the way along, so that it shows at once.
        posun_.setStartValue(0.35);
        // The painter keeps only the fraction, so 1.35 draws the same as 0.35 and the endless loop
        // restarts without a jump.
        posun_.setEndValue(1.35);
        posun_.setDuration(1200);
        posun_.setLoopCount(-1);
        connect(&posun_, &QVariantAnimation::valueChanged, this, [this] { update(); });
        posun_.start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool tmavy = PruvodceBarvy::tmavy(*this);
        const qreal r = height() / 2.0;
        p.setPen(Qt::NoPen);
        p.setBrush(LiBarvy::Pruvodce::drazkaNahravky.pro(tmavy));
        p.drawRoundedRect(QRectF(rect()), r, r);
        const qreal delka = width() * 0.3;
        // The stretch is 36 of the 120 and travels 156, so it enters and leaves fully hidden: 0.35
        // puts x at 18.6, just below 1 it nears 120, the right end, and at 1 the fraction falls to
        // 0 and x to -36.
        const qreal x =
            (width() + delka) * std::fmod(posun_.currentValue().toDouble(), 1.0) - delka;
        p.setClipRect(rect());
        p.setBrush(PruvodceBarvy::pro(tmavy).ja);
        p.drawRoundedRect(QRectF(x, 0, delka, height()), r, r);
    }

private:
    QVariantAnimation posun_;
};

PruvodceSazba* popisek(const QString& text, LiStylPisma styl, PruvodceBarva barva) {
    return pruvodceRadekTextu(text, LiPismo::pismo(styl), barva);
}

}  // namespace

PruvodceKartaNahravky::PruvodceKartaNahravky(const PruvodceUrovne& urovne,
                                             const PruvodceFazeNahravky& faze,
                                             const QString& nazevMikrofonu, bool cekaNaModel,
                                             const std::optional<PruvodceUkazkaSchuzky>& ukazka,
                                             Miry::HustotaKarty hustota, bool serverNebezi,
                                             QWidget* rodic)
    : PruvodceKarta(rodic),
      urovne_(&urovne),
      faze_(faze),
      nazevMikrofonu_(nazevMikrofonu),
      cekaNaModel_(cekaNaModel),
      serverNebezi_(serverNebezi),
      ukazka_(ukazka),
      vysky_(Miry::vyskyKarty(hustota)) {
    obsah().addWidget(hlavicka());
    obsah().addWidget(
        pruvodceOdsazeni(new PruvodceCara, PruvodceMiry::okrajKarty, PruvodceMiry::okrajKarty));
    // An error replaces both tracks: the note gets the whole body, with a minimum height, and the
    // early return means that no meter is made in this phase.
    if (faze_.druh == Druh::chyba) {
        auto* chyba =
            new PruvodcePoznamka(QStringLiteral("exclamationmark.triangle"), faze_.chyba, true);
        auto* obal = new QWidget;
        obal->setMinimumHeight(Miry::vyskaChyby);
        auto* sloupec = new QVBoxLayout(obal);
        sloupec->setContentsMargins(PruvodceMiry::okrajKarty, PruvodceMiry::okrajKarty,
                                    PruvodceMiry::okrajKarty, PruvodceMiry::okrajKarty);
        sloupec->addWidget(chyba, 0, Qt::AlignTop);
        sloupec->addStretch(1);
        obsah().addWidget(obal);
        return;
    }
    auto* stopy = new QWidget;
    auto* sloupec = new QVBoxLayout(stopy);
    sloupec->setContentsMargins(PruvodceMiry::okrajKarty, Miry::okrajStopNahore,
                                PruvodceMiry::okrajKarty, Miry::okrajStopDole);
    sloupec->setSpacing(Miry::mezeraStop);
    sloupec->addWidget(stopa(PruvodceMluvci::ja));
    sloupec->addWidget(stopa(PruvodceMluvci::ostatni));
    obsah().addWidget(stopy);
}

// Builds the row from left to right: mark, state text, stretch, then the right-hand part if the
// phase set one. Each case must set `stav_`, since the row and the accessible name use it after
// the switch.
QWidget* PruvodceKartaNahravky::hlavicka() {
    auto* hlavicka = new QWidget;
    // Stored before the switch because the recording case already calls obnovCas(), which sets the
    // accessible name on `hlavicka_`.
    hlavicka_ = hlavicka;
    hlavicka->setFixedHeight(vysky_.hlavicka);
    auto* radek = new QHBoxLayout(hlavicka);
    radek->setContentsMargins(PruvodceMiry::okrajKarty, 0, PruvodceMiry::okrajKarty, 0);
    radek->setSpacing(Miry::mezeraHlavicky);
    // Keeps the label in `stopky_` so that obnovCas() can rewrite it, and returns it for the
    // right-hand side.
    const auto stopkyVBarve = [this](PruvodceBarva barva) {
        stopky_ = popisek(F::stopky(0), PruvodcePismo::tlacitko, barva);
        return stopky_;
    };
    QWidget* vpravo = nullptr;
    switch (faze_.druh) {
        // A finished recording looks like a ready one: the ring, the ready text and the stopwatch
        // at zero.
        case Druh::pripraveno:
        case Druh::hotovo:
            radek->addWidget(new Tecka(false));
            stav_ =
                popisek(PruvodceText::stavPripraveno(), PruvodcePismo::titulek, &PruvodceBarvy::t1);
            vpravo = stopkyVBarve(&PruvodceBarvy::t3);
            break;
        case Druh::nahrava:
            radek->addWidget(new Tecka(true));
            // Empty for now: obnovCas() fills it, so the text is chosen in one place for the first
            // showing and for later changes.
            stav_ = popisek({}, PruvodcePismo::titulek, &PruvodceBarvy::t1);
            vpravo = stopkyVBarve(&PruvodceBarvy::cervena);
            if (urovne_) {
                connect(urovne_, &PruvodceUrovne::zmena, this, &PruvodceKartaNahravky::obnovCas);
            }
            // Needs both `stav_` and `stopky_`, so it runs after they are made; without it the
            // state text would stay empty until the levels first change.
            obnovCas();
            break;
        case Druh::prepisuje:
            radek->addWidget(new PruvodceZnak(
                cekaNaModel_ ? QStringLiteral("arrow.down.circle") : QStringLiteral("text.bubble"),
                12, &PruvodceBarvy::ja));
            stav_ = popisek(
                cekaNaModel_ ? PruvodceText::stavCekamNaModel() : PruvodceText::stavPrepisuje(),
                PruvodcePismo::titulek, &PruvodceBarvy::t1);
            // While the model is awaited, `vpravo` stays null and nothing follows the stretch.
            if (!cekaNaModel_) {
                auto* postup = new QWidget;
                auto* vedle = new QHBoxLayout(postup);
                vedle->setContentsMargins(0, 0, 0, 0);
                vedle->setSpacing(Miry::mezeraHlavicky);
                // Tests whether a value is there, not its size: a progress of 0 still gets the bar
                // and the percentage, and only a missing one gets the sliding stretch.
                if (faze_.postup) {
                    pruh_ = new PruvodcePruhPostupu(*faze_.postup, Miry::sirkaPruhu,
                                                    PruvodceText::stavPrepisuje());
                    procenta_ = popisek(F::procenta(*faze_.postup), PruvodcePismo::popis,
                                        &PruvodceBarvy::t2);
                    vedle->addWidget(pruh_);
                    vedle->addWidget(procenta_);
                } else {
                    vedle->addWidget(new BezPostupu);
                }
                vpravo = postup;
            }
            break;
        case Druh::chyba:
            radek->addWidget(new PruvodceZnak(QStringLiteral("exclamationmark.triangle.fill"), 12,
                                              std::nullopt));
            stav_ = popisek(
                serverNebezi_ ? PruvodceText::stavServerNebezi() : PruvodceText::stavNepovedlo(),
                PruvodcePismo::titulek, &PruvodceBarvy::t1);
            break;
    }
    radek->addWidget(stav_);
    radek->addStretch(1);
    if (vpravo) {
        radek->addSpacing(Miry::mezeraHlavicky);
        radek->addWidget(vpravo);
    }
    pojmenujHlavicku();
    return hlavicka;
}

// Makes one track: a name in the speaker's colour with its source beside it, and the meter below.
// The stretches at both ends centre them in the fixed height.
QWidget* PruvodceKartaNahravky::stopa(PruvodceMluvci mluvci) {
    const bool ja = mluvci == PruvodceMluvci::ja;
    auto* stopa = new QWidget;
    stopa->setFixedHeight(vysky_.stopa);
    auto* sloupec = new QVBoxLayout(stopa);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(Miry::mezeraStop);
    sloupec->addStretch(1);
    auto* nazvy = new QHBoxLayout;
    nazvy->setSpacing(Miry::mezeraNazvu);
    nazvy->addWidget(popisek(ja ? PruvodceText::stopaJa() : PruvodceText::stopaOstatni(),
                             PruvodcePismo::stitek,
                             ja ? &PruvodceBarvy::ja : &PruvodceBarvy::ostatniText));
    nazvy->addWidget(popisek(ja ? nazevMikrofonu_ : PruvodceText::zdrojZvukMacu(),
                             PruvodcePismo::popis, &PruvodceBarvy::t2),
                     1);
    sloupec->addLayout(nazvy);
    // Recorded levels stay visible, dimmed, while the transcript is made;
    // before and after the recording the tracks are flat.
    const bool prepisuje = faze_.druh == Druh::prepisuje;
    auto* meridlo = new PruvodceStopaUkazatel(
        *urovne_, mluvci, faze_.druh == Druh::nahrava || prepisuje, vysky_.meridlo);
    // The effect dims the meter as a whole; setGraphicsEffect() makes the meter its owner, so
    // nothing deletes it here.
    if (prepisuje) {
        auto* zprusvitneni = new QGraphicsOpacityEffect(meridlo);
        zprusvitneni->setOpacity(PruvodceMiry::vypnuto);
        meridlo->setGraphicsEffect(zprusvitneni);
    }
    sloupec->addWidget(meridlo);
    sloupec->addStretch(1);
    return stopa;
}

// The recording case calls this once and connects it to the levels. Without levels the time counts
// as 0. Without `ukazka_` the state is the plain recording text; with it, the time decides between
// stavTedTy(), in the tedTy phase, and stavUkazkaHraje() in any other.
void PruvodceKartaNahravky::obnovCas() {
    const double cas = urovne_ ? urovne_->cas() : 0;
    stopky_->nastavText(F::stopky(cas));
    stav_->nastavText(!ukazka_ ? PruvodceText::stavNahrava()
                      : PruvodceModel::fazeSchuzky(cas, ukazka_) ==
                              PruvodceModel::FazeSchuzky::tedTy
                          ? PruvodceText::stavTedTy()
                          : PruvodceText::stavUkazkaHraje());
    pojmenujHlavicku();
}

// Gives screen readers the header as one phrase: the state first, then the stopwatch or the
// percentage where there is one, joined by commas. It reads the labels, so their new texts must be
// set before the call.
void PruvodceKartaNahravky::pojmenujHlavicku() {
    QStringList casti{stav_->text()};
    for (const PruvodceSazba* cast : {stopky_, procenta_}) {
        if (cast) {
            casti.append(cast->text());
        }
    }
    hlavicka_->setAccessibleName(casti.join(QStringLiteral(", ")));
}

}  // namespace kvelo
