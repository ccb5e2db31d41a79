/*
 * Builds and paints the wizard's small blocks, from headings, cards and notes to status badges and
 * level bars. The paint events look their colours up anew, so a change between light and dark
 * needs no more than a repaint. The level bars have a longer path: PruvodceUrovne signals a
 * change, obnov takes the speaker's list, nastavHodnoty works out whether the bars would differ,
 * and paintEvent draws them. The comparison and the painting both use sloupce, so they cannot
 * disagree about what is on screen.
 */
#include "ui/pruvodce/PruvodceBloky.h"

#include "app/pruvodce/PruvodceModel.h"
#include "ui/spolecne/LiText.h"
#include "ui/spolecne/Symboly.h"

#include <QAccessibleEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kvelo {

// The two texts are made without a parent; adding them to the layout makes this widget their
// owner.
PruvodceNadpis::PruvodceNadpis(const QString& titulek, const QString& popis, QWidget* rodic)
    : QWidget(rodic),
      titulek_(
          new PruvodceSazba(titulek, LiPismo::pismo(PruvodcePismo::nadpis), &PruvodceBarvy::t1)),
      popis_(new PruvodceSazba(popis, LiPismo::pismo(PruvodcePismo::uvod), &PruvodceBarvy::t2,
                               PruvodceMiry::radkovaniUvodu)) {
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(PruvodceMiry::podTitulkem);
    sloupec->addWidget(titulek_);
    sloupec->addWidget(popis_);
    titulek_->nastavRoli(QAccessible::Heading);
}

void PruvodceNadpis::zamer() {
    // Click focus keeps the heading out of the Tab order, though it can hold the focus set here.
    titulek_->setFocusPolicy(Qt::ClickFocus);
    titulek_->setFocus(Qt::OtherFocusReason);
    if (QAccessible::isActive()) {
        // Sent by hand as well, because setFocus on a heading that already has the focus reports
        // nothing.
        QAccessibleEvent udalost(titulek_, QAccessible::Focus);
        QAccessible::updateAccessibility(&udalost);
    }
}

PruvodceKarta::PruvodceKarta(QWidget* rodic) : QWidget(rodic), obsah_(new QVBoxLayout(this)) {
    // No margins or spacing: content reaches the card's edges unless it brings its own.
    obsah_->setContentsMargins(0, 0, 0, 0);
    obsah_->setSpacing(0);
}

void PruvodceKarta::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const PruvodceBarvy b = PruvodceBarvy::pro(*this);
    pruvodceVypln(p, QRectF(rect()), polomer, b.karta);
    // Drawn after the fill, which would otherwise cover the inner part of the outline.
    pruvodceObrys(p, QRectF(rect()), polomer, 0.75, b.cara);
}

PruvodceCara::PruvodceCara(QWidget* rodic) : QWidget(rodic) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PruvodceCara::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Widgets have whole-pixel heights, so the widget takes 1 and the thinner line is painted
    // inside it.
    p.fillRect(QRectF(0, 0, width(), 0.75), PruvodceBarvy::pro(*this).cara);
}

PruvodcePoznamka::PruvodcePoznamka(const QString& ikona, const QString& text, bool varovani,
                                   QWidget* rodic)
    : QWidget(rodic),
      ikona_(ikona),
      varovani_(varovani),
      text_(new PruvodceSazba(text, LiPismo::pismo(PruvodcePismo::popis),
                              varovani ? &PruvodceBarvy::t1 : &PruvodceBarvy::t2,
                              PruvodceMiry::radkovaniPoznamky)) {
    auto* radek = new QVBoxLayout(this);
    // The left margin keeps the column free for the symbol, which is no child widget but painted
    // in paintEvent from the same sloupecZnaku.
    radek->setContentsMargins(PruvodceMiry::sloupecZnaku + PruvodceMiry::zaZnakem, 0, 0, 0);
    radek->addWidget(text_);
    setAccessibleName(text);
}

PruvodcePrikaz::PruvodcePrikaz(const QString& prikaz, QWidget* rodic)
    : QWidget(rodic),
      text_(new LiText(
          prikaz,
          LiPismo::na(QFontDatabase::systemFont(QFontDatabase::FixedFont), PruvodcePismo::popis),
          LiBarvy::Pruvodce::t1, this)) {
    // Selected with the mouse only: a Tab stop here would be one more than
    // the step reads as.
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setWordWrap(false);
    auto* radek = new QVBoxLayout(this);
    radek->setContentsMargins(PruvodceMiry::okrajPrikazu);
    radek->addWidget(text_);
    // The command does not wrap, so the box stays as wide as its text and does not stretch with
    // the step.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString PruvodcePrikaz::text() const {
    return text_->text();
}

void PruvodcePrikaz::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    pruvodceVypln(p, QRectF(rect()), PruvodceMiry::polomerPrikazu,
                  PruvodceBarvy::pro(*this).citace);
}

void PruvodcePoznamka::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool tmavy = PruvodceBarvy::tmavy(*this);
    const QColor barva = varovani_ ? pruvodceOranzova(tmavy) : PruvodceBarvy::pro(tmavy).t2;
    // The symbol stands on the first line, as high as the note's font.
    const qreal velikost = PruvodceMiry::znakPoznamky;
    const qreal ucarie = text_->prvniUcarii();
    // Centred in its column, with the lower edge 1 below the baseline: a baseline at 12 and a size
    // of 11 span from 2 to 13. The baseline is used without an offset because the layout has no
    // top margin; adding one would leave the symbol too high.
    const QRectF ctverec((PruvodceMiry::sloupecZnaku - velikost) / 2, ucarie - velikost + 1,
                         velikost, velikost);
    kresliNahradu(p, ikona_, ctverec, barva);
}

PruvodceStav::PruvodceStav(const QString& text, Druh druh, QWidget* rodic)
    : QWidget(rodic), text_(text), druh_(druh) {
    setAccessibleName(text);
    prechod_.setStartValue(0.0);
    prechod_.setEndValue(1.0);
    prechod_.setDuration(250);
    prechod_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&prechod_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

// Only a new text fades in; a change of kind alone is redrawn at once, and an identical status
// does nothing.
void PruvodceStav::nastav(const QString& text, Druh druh) {
    const bool novyText = text != text_;
    if (!novyText && druh == druh_) {
        return;
    }
    text_ = text;
    druh_ = druh;
    setAccessibleName(text);
    // A status set before the row is shown is simply drawn so.
    if (novyText && isVisible()) {
        // start() does nothing on a running animation, so without the stop a text arriving in
        // mid-fade would not begin from zero.
        prechod_.stop();
        prechod_.start();
    }
    // The width depends on the text and, through the font and the badge, on the kind, so the
    // layout has to ask for the size again.
    updateGeometry();
    update();
}

// Shared by sizeHint and paintEvent, so the text is measured in the font it is drawn in.
QFont PruvodceStav::pismo() const {
    return LiPismo::pismo(druh_.typ == Druh::Typ::neutralni ? PruvodcePismo::popis
                                                            : PruvodcePismo::akcent);
}

namespace {

constexpr qreal znackaStavu = PruvodceMiry::znackaStavu;
constexpr qreal mezeraStavu = PruvodceMiry::zaZnackouStavu;

}  // namespace

QSize PruvodceStav::sizeHint() const {
    const qreal znacka = druh_.typ == Druh::Typ::neutralni ? 0 : znackaStavu + mezeraStavu;
    const QFontMetricsF m(pismo());
    return {int(std::ceil(znacka + m.horizontalAdvance(text_))),
            int(std::ceil(std::max(znackaStavu, m.height())))};
}

void PruvodceStav::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (prechod_.state() == QAbstractAnimation::Running) {
        // Applies to the badge and the text alike; when no fade runs, both are drawn at full
        // strength.
        p.setOpacity(prechod_.currentValue().toReal());
    }
    const bool tmavy = PruvodceBarvy::tmavy(*this);
    const PruvodceBarvy b = PruvodceBarvy::pro(tmavy);
    const QRectF znacka(0, (height() - znackaStavu) / 2, znackaStavu, znackaStavu);
    qreal x = 0;
    if (druh_.typ == Druh::Typ::ok) {
        p.setPen(Qt::NoPen);
        // The kind may carry no colour of its own; a null member pointer must not be applied, so
        // `ja` stands in.
        p.setBrush(druh_.barva ? b.*druh_.barva : b.ja);
        p.drawEllipse(znacka);
        kresliNahradu(p, QStringLiteral("checkmark"), znacka.adjusted(3, 3, -3, -3),
                      LiBarvy::bila.stala());
        x = znackaStavu + mezeraStavu;
    } else if (druh_.typ == Druh::Typ::problem) {
        kresliNahradu(p, QStringLiteral("exclamationmark.triangle.fill"),
                      znacka.adjusted(0.5, 0.5, -0.5, -0.5), pruvodceOranzova(tmavy));
        x = znackaStavu + mezeraStavu;
    }
    p.setFont(pismo());
    p.setPen(druh_.typ == Druh::Typ::neutralni ? b.t3 : b.t1);
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
}

PruvodceUkazatel::PruvodceUkazatel(const QList<double>& hodnoty, PruvodceBarva barva, int vyska,
                                   bool aktivni, QWidget* rodic)
    : QWidget(rodic), hodnoty_(hodnoty), barva_(barva), aktivni_(aktivni) {
    setFixedHeight(vyska);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Clicks on the bars go to the widget beneath them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PruvodceUkazatel::nastavHodnoty(const QList<double>& hodnoty) {
    // A quiet microphone hands over many levels a second that all draw the
    // shortest bar: then the bars stand as they stood and nothing is painted.
    const bool stejne =
        std::ranges::equal(sloupce(hodnoty_, size(), aktivni_), sloupce(hodnoty, size(), aktivni_),
                           [](const Sloupec& a, const Sloupec& b) {
                               return a.obdelnik == b.obdelnik && a.pruhlednost == b.pruhlednost &&
                                      a.maHodnotu == b.maHodnotu;
                           });
    // Stored even when nothing is repainted: hodnoty() also feeds the accessible value, and the
    // next comparison starts from this list.
    hodnoty_ = hodnoty;
    if (!stejne) {
        update();
    }
}

void PruvodceUkazatel::nastavAktivni(bool aktivni) {
    if (aktivni != aktivni_) {
        aktivni_ = aktivni;
        update();
    }
}

void PruvodceUkazatel::nastavBarvu(PruvodceBarva barva) {
    barva_ = barva;
    update();
}

// Works out the bars for a width, the newest value at the right end. As many bars as fit are made,
// at least one, and those with no value yet get the shortest height.
std::vector<PruvodceUkazatel::Sloupec> PruvodceUkazatel::sloupce(const QList<double>& hodnoty,
                                                                 QSizeF velikost, bool aktivni) {
    const int n = std::max(1, int(velikost.width() / rozestup));
    // At least 1, so that a single bar does not divide by zero.
    const double d = std::max(1, n - 1);
    const double m = velikost.height() / 2;
    const qsizetype pocet = hodnoty.size();
    std::vector<Sloupec> vysledek;
    vysledek.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        // Aligns the end of the list with the last bar. Ten values on four bars show values 6 to
        // 9; two values on four bars give -2, -1, 0 and 1, so the first two bars are without a
        // value.
        const qsizetype k = pocet - n + i;
        const bool maHodnotu = k >= 0 && k < pocet;
        // Never lower than the bar is wide, so silence still shows as a dot. Values are taken as
        // parts of the height; one above 1 would reach past the widget.
        const double h = aktivni && maHodnotu
                             ? std::max(velikost.height() * hodnoty[k], sirkaSloupce)
                             : sirkaSloupce;
        // Older bars fade towards the left. With 15 bars the first has 0.3, bar 7 has 0.79, and
        // from bar 10 on the sum reaches 1 and is capped there.
        const double o = aktivni ? std::min(i * 0.7 / d * 1.4 + 0.3, 1.0) : 1.0;
        vysledek.push_back({QRectF(rozestup * i, m - h / 2, sirkaSloupce, h), o, maHodnotu});
    }
    return vysledek;
}

void PruvodceUkazatel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const PruvodceBarvy b = PruvodceBarvy::pro(*this);
    // The colour is a pointer to a member, resolved against the appearance of this painting; an
    // inactive meter or a null pointer takes the inactive colour.
    QColor barva = aktivni_ && barva_ ? b.*barva_ : b.neaktivni;
    // Read before the loop, because setAlphaF overwrites it for each bar. The fade multiplies it,
    // so a translucent colour keeps its own transparency.
    const qreal zaklad = barva.alphaF();
    for (const Sloupec& s : sloupce(hodnoty_, size(), aktivni_)) {
        barva.setAlphaF(float(zaklad * s.pruhlednost));
        p.setBrush(barva);
        p.drawRoundedRect(s.obdelnik, sirkaSloupce / 2, sirkaSloupce / 2);
    }
}

PruvodceStopaUkazatel::PruvodceStopaUkazatel(const PruvodceUrovne& urovne, PruvodceMluvci mluvci,
                                             bool aktivni, int vyska, QWidget* rodic)
    : PruvodceUkazatel({},
                       mluvci == PruvodceMluvci::ja ? &PruvodceBarvy::ja : &PruvodceBarvy::ostatni,
                       vyska, aktivni, rodic),
      urovne_(&urovne),
      mluvci_(mluvci) {
    setAccessibleName(mluvci == PruvodceMluvci::ja ? PruvodceText::a11yUrovenJa()
                                                   : PruvodceText::a11yUrovenOstatni());
    connect(&urovne, &PruvodceUrovne::zmena, this, &PruvodceStopaUkazatel::obnov);
    // The base starts with an empty list; this fills in the levels that already exist instead of
    // waiting for the next signal.
    obnov();
}

void PruvodceStopaUkazatel::nastavAktivniStopu(bool aktivni, const QString& proc) {
    // The value is compared as a whole, so a new reason on an inactive track is announced too,
    // while a change that reads the same stays quiet.
    const QString pred = hodnotaPristupnosti();
    proc_ = proc;
    nastavAktivni(aktivni);
    if (hodnotaPristupnosti() != pred) {
        pruvodceOznamHodnotu(this);
    }
}

void PruvodceStopaUkazatel::obnov() {
    if (!urovne_) {
        return;
    }
    // Levels change far more often than their spoken value, so a screen reader hears of it only
    // when sound turns to silence or back.
    const QString pred = hodnotaPristupnosti();
    nastavHodnoty(mluvci_ == PruvodceMluvci::ja ? urovne_->ja() : urovne_->ostatni());
    if (hodnotaPristupnosti() != pred) {
        pruvodceOznamHodnotu(this);
    }
}

QString PruvodceStopaUkazatel::hodnota(const QList<double>& hodnoty, bool aktivni,
                                       const QString& proc) {
    if (!aktivni) {
        return proc.isEmpty() ? PruvodceText::a11yBezPovoleni() : proc;
    }
    // Looks at the last eight values, or at fewer if there are no more; an empty list counts as
    // silence. One loud value keeps the answer at sound through seven quiet ones and the eighth
    // ends it. A value exactly at the threshold is still silence.
    const qsizetype od = std::max<qsizetype>(0, hodnoty.size() - 8);
    const bool zvuk =
        std::any_of(hodnoty.begin() + od, hodnoty.end(), [](double v) { return v > prahZvuku; });
    return zvuk ? PruvodceText::a11yZvukPrichazi() : PruvodceText::a11yTicho();
}

QString PruvodceStopaUkazatel::hodnotaPristupnosti() const {
    return hodnota(hodnoty(), aktivni(), proc_);
}

}  // namespace kvelo
