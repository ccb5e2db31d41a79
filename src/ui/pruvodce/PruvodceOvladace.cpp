/*
 * Paints the guide's buttons, links, choice cards, check boxes and radio rows on top of Qt's
 * button classes, which keep handling clicks, keys and checked state. Check box and radio rows
 * share the helpers below: a child label draws the text, the row itself paints just the mark, and
 * an animation moves the mark between off and on. In cards and radio rows a click does not change
 * the state; it is reported, and the owner sets the new choice. PruvodcePrepinac applies this to a
 * group of radio rows told apart by position.
 */
#include "ui/pruvodce/PruvodceOvladace.h"

#include "ui/pruvodce/PruvodceRamFokusu.h"
#include "ui/spolecne/Symboly.h"

#include <QChildEvent>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace kvelo {

namespace {

using Styl = PruvodceTlacitko::Styl;

constexpr int okrajTlacitka = PruvodceMiry::okrajTlacitka;
constexpr qreal stopZnacka = PruvodceMiry::znackaZastavit;
constexpr int mezeraTlacitka = PruvodceMiry::zaZnackouZastavit;
constexpr int okrajOdkazu = PruvodceMiry::okrajOdkazu;
constexpr int zmenaZnackyMs = 120;

// The main button's label in the weight every window's main action has.
QFont pismoTlacitka(Styl styl) {
    return LiPismo::pismo(PruvodcePismo::tlacitko.px, styl == Styl::hlavni
                                                          ? LiPismo::Tlacitka::plny.vaha
                                                          : PruvodcePismo::tlacitko.vaha);
}

QColor cerna(qreal pruhlednost) {
    return LiBarvy::cerna.stala(pruhlednost);
}

QColor bila(qreal pruhlednost) {
    return LiBarvy::bila.stala(pruhlednost);
}

// Whether a control has the keyboard's focus: a click does not take it (the
// controls take focus by Tab only), so focus means the keyboard's.
bool maFokus(const QWidget& w) {
    return w.hasFocus() && w.isEnabled();
}

// A row that is disabled is drawn at 0.45, its label child included.
void ztlumPriVypnuti(QWidget& radek) {
    if (radek.isEnabled()) {
        // Setting an effect deletes the one installed before, so passing null removes the dimming,
        // and the widget owns the effect made below.
        radek.setGraphicsEffect(nullptr);
        return;
    }
    auto* efekt = new QGraphicsOpacityEffect(&radek);
    efekt->setOpacity(PruvodceMiry::vypnuto);
    radek.setGraphicsEffect(efekt);
}

// Ties the mark's animation to the button: toggled starts it and each new value repaints the row.
// Both objects are captured by reference, so they must live equally long; in the rows the
// animation is a member of the button.
void nastavZmenuZnacky(QVariantAnimation& zmena, QAbstractButton& tlacitko) {
    zmena.setDuration(zmenaZnackyMs);
    zmena.setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(&zmena, &QVariantAnimation::valueChanged, &tlacitko,
                     [&tlacitko] { tlacitko.update(); });
    QObject::connect(&tlacitko, &QAbstractButton::toggled, &zmena,
                     [&zmena, &tlacitko](bool zapnuto) {
                         // A mark set before the row is shown is simply drawn so.
                         if (!tlacitko.isVisible()) {
                             return;
                         }
                         // Read before stop(), because a stopped animation no longer counts as
                         // running. A mark caught at 0.6 on its way on goes back from 0.6 to 0
                         // without a jump; one at rest starts from the end opposite to the new
                         // state.
                         const qreal od = zmena.state() == QAbstractAnimation::Running
                                              ? zmena.currentValue().toReal()
                                              : (zapnuto ? 0.0 : 1.0);
                         zmena.stop();
                         zmena.setStartValue(od);
                         zmena.setEndValue(zapnuto ? 1.0 : 0.0);
                         zmena.start();
                     });
}

qreal zapnutiZnacky(const QVariantAnimation& zmena, bool zapnuto) {
    // At rest the checked state decides, which also covers a mark set while the row was hidden and
    // no animation ran.
    return zmena.state() == QAbstractAnimation::Running ? zmena.currentValue().toReal()
                                                        : (zapnuto ? 1.0 : 0.0);
}

// The mark and the label beside it: the mark on the label's first line.
QRectF ctverecZnacky(const PruvodceSazba& popisek) {
    const qreal radek = QFontMetricsF(popisek.pismo()).height();
    // Centres the mark on the first line: a 20-pixel line and a 14-pixel mark give a top of 3. A
    // line lower than the mark gives 0, so the mark does not rise above the row.
    return {0, std::max<qreal>(0, (radek - PruvodceZnacka::velikost) / 2), PruvodceZnacka::velikost,
            PruvodceZnacka::velikost};
}

// A width of 0 asks for the natural size; a positive one gives the height of the label wrapped
// into what is left beside the mark. The row is never lower than the mark.
QSize velikostRadku(const PruvodceSazba& popisek, int sirka) {
    const int odsazeni = int(PruvodceZnacka::velikost + PruvodceZnacka::mezera);
    const int text =
        sirka > 0 ? popisek.heightForWidth(sirka - odsazeni) : popisek.sizeHint().height();
    return {odsazeni + popisek.sizeHint().width(), std::max(int(PruvodceZnacka::velikost), text)};
}

void rozmistiPopisek(PruvodceSazba& popisek, const QSize& velikost) {
    const int odsazeni = int(PruvodceZnacka::velikost + PruvodceZnacka::mezera);
    // In a row narrower than the mark and its gap the label's width becomes 0, while its height is
    // still asked for a width of at least 1.
    popisek.setGeometry(odsazeni, 0, std::max(0, velikost.width() - odsazeni),
                        popisek.heightForWidth(std::max(1, velikost.width() - odsazeni)));
}

// Paints only the mark, as the label is a child widget that draws itself. The focus ring follows
// the mark's shape and not the whole row.
void kresliRadek(QAbstractButton& radek, const PruvodceSazba& popisek, bool kulata, qreal zapnuti) {
    QPainter p(&radek);
    const QRectF znacka = ctverecZnacky(popisek);
    PruvodceZnacka::kresli(p, znacka, kulata, zapnuti, radek.isDown(), PruvodceBarvy::tmavy(radek));
    if (maFokus(radek)) {
        pruvodceRamFokusu(radek, znacka,
                          kulata ? PruvodceZnacka::velikost / 2 : PruvodceMiry::polomerCtverce);
    }
}

PruvodceSazba* novyPopisek(const QList<PruvodceBeh>& behy, QWidget* rodic) {
    auto* popisek =
        new PruvodceSazba({}, LiPismo::pismo(PruvodcePismo::text), &PruvodceBarvy::t1, 0, rodic);
    popisek->nastavBehy(behy);
    // Clicks on the label pass through to the row, which is the actual button.
    popisek->setAttribute(Qt::WA_TransparentForMouseEvents);
    return popisek;
}

}  // namespace

PruvodceTlacitkoView::PruvodceTlacitkoView(const QString& titulek, PruvodceTlacitko::Styl styl,
                                           QWidget* rodic)
    : QPushButton(titulek, rodic), styl_(styl) {
    setFocusPolicy(Qt::TabFocus);
    // Otherwise a push button in a dialog could become the default one and answer Enter pressed
    // elsewhere.
    setAutoDefault(false);
    setFixedHeight(vyska);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PruvodceTlacitkoView::nastavStyl(PruvodceTlacitko::Styl styl) {
    if (styl != styl_) {
        styl_ = styl;
        // The style changes the width: stop adds the square and its gap, and the primary label may
        // have another weight.
        updateGeometry();
        update();
    }
}

QSize PruvodceTlacitkoView::sizeHint() const {
    qreal sirka = 2 * okrajTlacitka + QFontMetricsF(pismoTlacitka(styl_)).horizontalAdvance(text());
    if (styl_ == Styl::zastavit) {
        sirka += stopZnacka + mezeraTlacitka;
    }
    // Rounded up before the minimum applies: 95.2 gives 96, while 70.2 gives 71 and so the minimum
    // of 92.
    return {std::max(minSirka, int(std::ceil(sirka))), vyska};
}

void PruvodceTlacitkoView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool tmavy = PruvodceBarvy::tmavy(*this);
    const PruvodceBarvy b = PruvodceBarvy::pro(tmavy);
    const bool hlavni = styl_ == Styl::hlavni;
    if (!isEnabled()) {
        p.setOpacity(PruvodceMiry::vypnuto);
    }
    const QRectF tvar(rect());
    const qreal r = tvar.height() / 2;
    if (hlavni) {
        // The shadow shows below the capsule's lower edge.
        pruvodceVypln(p, tvar.translated(0, 1).adjusted(0.5, 0, -0.5, 0), r,
                      LiBarvy::Pruvodce::stinTlacitka.pro(tmavy));
        pruvodceVypln(p, tvar, r, b.tlacitko);
        QLinearGradient lesk(tvar.topLeft(), QPointF(tvar.left(), tvar.center().y()));
        lesk.setColorAt(0, bila(0.16));
        lesk.setColorAt(1, bila(0));
        lesk.setSpread(QGradient::PadSpread);
        p.save();
        // The gradient fades out at mid-height, and the clip keeps the fill off the lower half.
        p.setClipRect(QRectF(tvar.left(), tvar.top(), tvar.width(), tvar.height() / 2));
        pruvodceVypln(p, tvar, r, lesk);
        p.restore();
    } else {
        pruvodceVypln(p, tvar, r, tmavy ? bila(0.12) : bila(1));
        pruvodceObrys(p, tvar, r, 0.75, tmavy ? bila(0.06) : cerna(0.13));
    }

    const QFont pismo = pismoTlacitka(styl_);
    const qreal textSirka = QFontMetricsF(pismo).horizontalAdvance(text());
    const qreal obsah = textSirka + (styl_ == Styl::zastavit ? stopZnacka + mezeraTlacitka : 0);
    // Centres the square and the label as one block. If the square and gap took 16 pixels beside a
    // 60-pixel label in a 100-pixel button, the square would start at 12 and the label at 28.
    qreal x = (tvar.width() - obsah) / 2;
    if (styl_ == Styl::zastavit) {
        pruvodceVypln(p, QRectF(x, (tvar.height() - stopZnacka) / 2, stopZnacka, stopZnacka), 1.5,
                      b.cervena);
        x += stopZnacka + mezeraTlacitka;
    }
    p.setFont(pismo);
    p.setPen(hlavni ? bila(1) : b.t1);
    // Text is clipped to its rectangle, so one spare pixel guards the last letter against
    // rounding.
    p.drawText(QRectF(x, 0, textSirka + 1, tvar.height()), Qt::AlignLeft | Qt::AlignVCenter,
               text());
    if (isDown()) {
        // Painted after the label, so the pressed veil darkens the text as well.
        pruvodceVypln(p, tvar, r, cerna(hlavni ? 0.18 : 0.06));
    }
    if (maFokus(*this)) {
        pruvodceRamFokusu(*this, tvar, r);
    }
}

PruvodceOdkaz::PruvodceOdkaz(const QString& titulek, bool akcent, QWidget* rodic)
    : QPushButton(titulek, rodic), akcent_(akcent) {
    setFocusPolicy(Qt::TabFocus);
    setAutoDefault(false);
    setFlat(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

void PruvodceOdkaz::nastavAkcent(bool akcent) {
    if (akcent != akcent_) {
        akcent_ = akcent;
        // The height was fixed for the previous look, so updateGeometry alone would not change it.
        setFixedHeight(sizeHint().height());
        updateGeometry();
        update();
    }
}

QFont PruvodceOdkaz::pismoOdkazu() const {
    return LiPismo::pismo(akcent_ ? PruvodcePismo::akcent : PruvodcePismo::text);
}

QSize PruvodceOdkaz::sizeHint() const {
    const qreal sirka = QFontMetricsF(pismoOdkazu()).horizontalAdvance(text());
    return {int(std::ceil(sirka)) + 2 * okrajOdkazu,
            akcent_ ? PruvodceMiry::vyskaAkcentu : PruvodceMiry::vyskaOdkazu};
}

void PruvodceOdkaz::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const PruvodceBarvy b = PruvodceBarvy::pro(*this);
    // The accented link keeps its colour when pressed and only turns more transparent; the plain
    // one changes from t2 to t1.
    QColor barva = akcent_ ? b.ja : (isDown() ? b.t1 : b.t2);
    if (akcent_ && isDown()) {
        barva.setAlphaF(0.7F);
    }
    p.setFont(pismoOdkazu());
    p.setPen(barva);
    p.drawText(rect().adjusted(okrajOdkazu, 0, -okrajOdkazu, 0), Qt::AlignLeft | Qt::AlignVCenter,
               text());
    if (maFokus(*this)) {
        pruvodceFokus(p, palette(), QRectF(rect()), 6, 0);
    }
}

PruvodceVolba::PruvodceVolba(QWidget* rodic) : QPushButton(rodic) {
    setFocusPolicy(Qt::TabFocus);
    setAutoDefault(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PruvodceVolba::nastavVybrano(bool vybrano) {
    if (vybrano != vybrano_) {
        vybrano_ = vybrano;
        // setChecked has no effect on a button that is not checkable, so this comes first. The
        // state reaches Qt as well as vybrano_, which lets assistive technology read the
        // selection.
        setCheckable(true);
        setChecked(vybrano);
        update();
    }
}

QSize PruvodceVolba::sizeHint() const {
    // QPushButton would measure its own text and icon; the card's size comes from the layout of
    // its content, and is zero before it has one.
    return layout() ? layout()->sizeHint() : QSize(0, 0);
}

QSize PruvodceVolba::minimumSizeHint() const {
    return layout() ? layout()->minimumSize() : QSize(0, 0);
}

void PruvodceVolba::childEvent(QChildEvent* udalost) {
    // The card takes the clicks on its content.
    if (udalost->added() && udalost->child()->isWidgetType()) {
        // The attribute also covers the child's own children, so marking direct children is
        // enough.
        static_cast<QWidget*>(udalost->child())->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QPushButton::childEvent(udalost);
}

void PruvodceVolba::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool tmavy = PruvodceBarvy::tmavy(*this);
    // In the light look the card gives up 0.75 at the bottom for its shadow: at a height of 60 the
    // card ends at 59.25 and the shadow, shifted down by 0.75, at 60.
    const QRectF tvar = QRectF(rect()).adjusted(0, 0, 0, tmavy ? 0 : -0.75);
    if (tmavy) {
        pruvodceVypln(p, tvar, polomer, bila(isDown() ? 0.11 : 0.07));
    } else {
        pruvodceVypln(p, tvar.translated(0, 0.75), polomer, cerna(0.08));
        pruvodceVypln(p, tvar, polomer,
                      isDown() ? LiBarvy::Pruvodce::stisknutaVolba.pro(tmavy) : bila(1));
        pruvodceObrys(p, tvar, polomer, 0.75, cerna(0.10));
    }
    if (vybrano_) {
        pruvodceObrys(p, tvar, polomer, 1.5, PruvodceBarvy::pro(tmavy).ja);
    }
    if (maFokus(*this)) {
        pruvodceRamFokusu(*this, tvar, polomer);
    }
}

// Cross-fades the two looks of the mark: at 0.25 the empty mark is drawn with opacity 0.75 and the
// filled one over it with 0.25. At 0 or 1 just one of them is drawn. setOpacity replaces the
// painter's opacity, so a caller cannot dim the mark that way; disabled rows use a graphics effect
// instead.
void PruvodceZnacka::kresli(QPainter& p, const QRectF& c, bool kulata, qreal zapnuti,
                            bool stisknuto, bool tmavy) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = kulata ? c.width() / 2 : PruvodceMiry::polomerCtverce;
    if (zapnuti < 1) {
        p.setOpacity(1 - zapnuti);
        pruvodceVypln(p, c, r, tmavy ? bila(0.08) : bila(1));
        pruvodceObrys(p, c, r, 0.75, tmavy ? bila(0.24) : cerna(0.24));
    }
    if (zapnuti > 0) {
        p.setOpacity(zapnuti);
        pruvodceVypln(p, c, r, PruvodceBarvy::pro(tmavy).tlacitko);
        if (kulata) {
            // In a 14-pixel mark the dot reaches from 4.2 to 9.8 on both axes.
            const qreal d = 5.6;
            pruvodceVypln(p, QRectF(c.center().x() - d / 2, c.center().y() - d / 2, d, d), d / 2,
                          bila(1));
        } else {
            // In a 14-pixel mark the tick's box reaches from 2.75 to 11.25.
            const qreal s = 8.5;
            kresliNahradu(p, QStringLiteral("checkmark"),
                          QRectF(c.center().x() - s / 2, c.center().y() - s / 2, s, s), bila(1));
        }
    }
    // The veil is drawn at its own strength, however far the change has come.
    p.setOpacity(1);
    if (stisknuto) {
        pruvodceVypln(p, c, r, cerna(0.12));
    }
    p.restore();
}

PruvodceZaskrtavatko::PruvodceZaskrtavatko(const QString& text, QWidget* rodic)
    : QCheckBox(text, rodic), popisek_(novyPopisek({{text, std::nullopt}}, this)) {
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy politika(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The label can wrap, so a layout has to ask for the height that fits the width it gives.
    politika.setHeightForWidth(true);
    setSizePolicy(politika);
    nastavZmenuZnacky(zmena_, *this);
}

qreal PruvodceZaskrtavatko::zapnuti() const {
    return zapnutiZnacky(zmena_, isChecked());
}

QSize PruvodceZaskrtavatko::sizeHint() const {
    return velikostRadku(*popisek_, 0);
}

int PruvodceZaskrtavatko::heightForWidth(int sirka) const {
    return velikostRadku(*popisek_, sirka).height();
}

void PruvodceZaskrtavatko::resizeEvent(QResizeEvent* udalost) {
    // The label is in no layout, so it has to be placed by hand on each resize.
    rozmistiPopisek(*popisek_, size());
    QCheckBox::resizeEvent(udalost);
}

void PruvodceZaskrtavatko::changeEvent(QEvent* udalost) {
    if (udalost->type() == QEvent::EnabledChange) {
        // Qt sends this event also when a parent is disabled or enabled, so the row dims together
        // with its group.
        ztlumPriVypnuti(*this);
    }
    QCheckBox::changeEvent(udalost);
}

void PruvodceZaskrtavatko::paintEvent(QPaintEvent*) {
    kresliRadek(*this, *popisek_, false, zapnuti());
}

PruvodceRadioVolba::PruvodceRadioVolba(const QList<PruvodceBeh>& behy, QWidget* rodic)
    : QRadioButton(rodic), popisek_(novyPopisek(behy, this)) {
    // This text is not painted, as paintEvent draws the mark alone; it gives assistive technology
    // the row's name.
    setText(popisek_->text());
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    nastavZmenuZnacky(zmena_, *this);
}

void PruvodceRadioVolba::nastavZapnuto(bool zapnuto) {
    // A radio row stays exclusive for screen readers, which read it as a
    // radio button; the owner may still leave every row off.
    setAutoExclusive(false);
    // Qt refuses to uncheck the checked button of an exclusive group, which is why exclusivity is
    // off at this moment. Checking a row then does not clear its siblings either, so the owner has
    // to set every row, as nastavVyber does.
    setChecked(zapnuto);
    setAutoExclusive(true);
}

QSize PruvodceRadioVolba::sizeHint() const {
    return velikostRadku(*popisek_, 0);
}

void PruvodceRadioVolba::resizeEvent(QResizeEvent* udalost) {
    rozmistiPopisek(*popisek_, size());
    QRadioButton::resizeEvent(udalost);
}

void PruvodceRadioVolba::changeEvent(QEvent* udalost) {
    if (udalost->type() == QEvent::EnabledChange) {
        ztlumPriVypnuti(*this);
    }
    QRadioButton::changeEvent(udalost);
}

void PruvodceRadioVolba::paintEvent(QPaintEvent*) {
    kresliRadek(*this, *popisek_, true, zapnutiZnacky(zmena_, isChecked()));
}

PruvodcePrepinac::PruvodcePrepinac(const QString& titulek,
                                   const QList<QList<PruvodceBeh>>& moznosti, QWidget* rodic)
    : QWidget(rodic) {
    setAccessibleName(titulek);
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(mezera);
    for (int i = 0; i < moznosti.size(); ++i) {
        auto* volba = new PruvodceRadioVolba(moznosti[i], this);
        // Left alignment keeps a row at its own width; stretched across the column, it would also
        // take clicks in the empty space beside the label.
        sloupec->addWidget(volba, 0, Qt::AlignLeft);
        // The position is captured by value and is the option's only identity. The click leaves
        // the marks as they are until the owner calls nastavVyber.
        connect(volba, &QAbstractButton::clicked, this, [this, i] { emit vybrano(i); });
        volby_.append(volba);
    }
}

void PruvodcePrepinac::nastavVyber(std::optional<int> vyber) {
    vyber_ = vyber;
    for (int i = 0; i < volby_.size(); ++i) {
        // An empty choice equals no position. With three options, 1 gives off, on, off, while no
        // value or 5 turns all of them off. Nothing is emitted through vybrano here, so an owner
        // may call this in answer to that signal.
        volby_[i]->nastavZapnuto(vyber == i);
    }
}

}  // namespace kvelo
