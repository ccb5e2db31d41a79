/*
 * Builds the two lists of the popover: recordings in processing and the newest transcripts. Each
 * section creates its rows once, from the data and callbacks passed in. A processing row is laid
 * out by its constructor according to the recording's state. A transcript row also reacts to
 * input: pointer, copy and timer events set flags, obnovRozsviceni() turns those flags into what
 * is visible, and paintEvent() draws the background and the project's bar. Opening and copying go
 * through otevri() and zkopiruj() whether they come from the pointer, a key, the menu or an
 * assistive technology.
 */
#include "ui/popover/LiSekce.h"

#include "app/popover/LiTextyZpracovani.h"
#include "core/ChyboveHlasky.h"
#include "core/Format.h"
#include "ui/LiIkonyAplikaci.h"
#include "ui/LiLhuta.h"
#include "ui/LiNahledVolby.h"
#include "ui/LiTexty.h"
#include "ui/PodrobnostiChyby.h"
#include "ui/spolecne/LiIkonoveTlacitko.h"
#include "ui/spolecne/LiPruh.h"
#include "ui/spolecne/LiTlacitko.h"
#include "ui/spolecne/PopisekIkony.h"
#include "ui/spolecne/Symboly.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kvelo {

namespace {

// Has no parent yet: the caller must add it to another layout, which then takes ownership.
QHBoxLayout* vodorovne(int mezera) {
    auto* radek = new QHBoxLayout;
    radek->setContentsMargins(0, 0, 0, 0);
    radek->setSpacing(mezera);
    return radek;
}

QVBoxLayout* svisle(QWidget* rodic, int mezera) {
    auto* sloupec = new QVBoxLayout(rodic);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(mezera);
    return sloupec;
}

// A text on one line that gives up width before the others do, and shows
// where it does so with an ellipsis instead of a letter cut in half.
class RadkovyText final : public LiText {
public:
    using LiText::LiText;

protected:
    // Shortens the text at paint time from the current width, so text() keeps the full string and
    // a wider row shows more of it again.
    void paintEvent(QPaintEvent*) override {
        QPainter malir(this);
        malir.setPen(palette().color(foregroundRole()));
        const QString zkraceny = fontMetrics().elidedText(text(), Qt::ElideRight, width());
        malir.drawText(rect(), static_cast<int>(alignment()) | Qt::TextSingleLine, zkraceny);
    }
};

LiText* radkovy(const QString& text, const QFont& pismo, LiBarva barva, QWidget* rodic) {
    auto* t = new RadkovyText(text, pismo, barva, rodic);
    // Ignored makes the layout disregard the text's own width, so a long title cannot widen the
    // row.
    t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    t->setMinimumWidth(1);
    return t;
}

// The orange circle before a failure sentence.
class ZnakChyby : public QWidget {
public:
    explicit ZnakChyby(QWidget* rodic) : QWidget(rodic) { setFixedSize(LiMiry::znakRadku); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        kresliNahradu(p, QStringLiteral("exclamationmark.circle.fill"), QRectF(0, 2, 11, 11),
                      LiBarvy::oranzova.pro(*this));
    }
};

// A recent row for assistive technologies: a button that opens the
// transcript, with a named action that copies its text.
class PristupRadku : public QAccessibleWidget {
public:
    explicit PristupRadku(LiRadekPrepisu* radek) : QAccessibleWidget(radek, QAccessible::Button) {}

    // Offers the copy action under the same constant that doAction() compares with; the two must
    // stay the same string.
    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << pressAction() << LiRadekPrepisu::popisKopirovani;
    }

    void doAction(const QString& nazev) override {
        // The cast holds because pristupRadku() creates this interface just for objects it has
        // checked with qobject_cast.
        auto* radek = static_cast<LiRadekPrepisu*>(widget());
        if (nazev == LiRadekPrepisu::popisKopirovani) {
            radek->zkopiruj(false);
        } else if (nazev == pressAction()) {
            radek->otevri();
        } else {
            // Names from the base list, such as the one that sets the focus, are left to the base
            // class.
            QAccessibleWidget::doAction(nazev);
        }
    }
};

// Qt calls the factory with a class name and an object. The name is compared first, then the
// object's type; null tells Qt to go on looking, so other widgets keep their usual interface.
QAccessibleInterface* pristupRadku(const QString& trida, QObject* objekt) {
    if (trida == QLatin1String(LiRadekPrepisu::staticMetaObject.className())) {
        if (auto* radek = qobject_cast<LiRadekPrepisu*>(objekt)) {
            return new PristupRadku(radek);
        }
    }
    return nullptr;
}

}  // namespace

LiText* liNadpisSekce(const QString& text, QWidget* rodic) {
    auto* nadpis =
        new LiText(text, LiPismo::pismo(LiPismo::Popover::nadpis), LiBarvy::vedlejsi, rodic);
    nadpis->setContentsMargins(LiMiry::odsazeniNadpisu, 0, 0, 0);
    nadpis->setAccessibleName(text);
    return nadpis;
}

// Builds the whole row at once: a header line, then a body chosen by the recording's state. There
// is no setter, so a change of state or progress needs a new row.
LiRadekZpracovani::LiRadekZpracovani(const Seance& seance, bool pozastaveno, const QDateTime& ted,
                                     const Akce& akce, QWidget* rodic)
    : QWidget(rodic), seance_(seance) {
    auto* sloupec = svisle(this, LiMiry::Zpracovani::mezeraRadku);
    auto* hlavicka = vodorovne(LiMiry::Zpracovani::zaIkonou);
    if (seance_.bundleID) {
        auto* obrazek = new PopisekIkony(this);
        hlavicka->addWidget(obrazek);
        // Reads seance_ rather than the constructor's reference, as it can run again after the
        // constructor has returned. A null icon hides the label and frees its room for the title.
        const auto ukaz = [this, obrazek] {
            const QIcon ikona = LiIkonyAplikaci::ikona(*seance_.bundleID);
            obrazek->setVisible(!ikona.isNull());
            if (!ikona.isNull()) {
                obrazek->nastavIkonu(ikona, LiMiry::ikonaZpracovani);
            }
        };
        ukaz();
        // The application's icon may be known only after the row is made.
        LiIkonyAplikaci::sleduj(obrazek, ukaz);
    }
    titulek_ = radkovy(LiTextyZpracovani::titulek(seance_), LiPismo::pismo(LiPismo::Popover::radek),
                       LiBarvy::primarni, this);
    hlavicka->addWidget(titulek_, 1);
    hlavicka->addSpacing(LiMiry::Zpracovani::predDatem);
    datum_ = new LiText(liRelativniDatum(seance_.zacatek, ted),
                        LiPismo::pismo(LiPismo::Popover::drobny), LiBarvy::vedlejsi, this);
    hlavicka->addWidget(datum_);
    sloupec->addLayout(hlavicka);

    switch (seance_.stav) {
        case StavSeance::nahrava:
        case StavSeance::ceka:
            text_ = radkovy(LiTextyZpracovani::krok(seance_, pozastaveno),
                            LiPismo::pismo(LiPismo::Popover::text), LiBarvy::vedlejsi, this);
            sloupec->addWidget(text_);
            break;
        case StavSeance::zpracovava:
        case StavSeance::hotovo: {
            auto* postup = vodorovne(LiMiry::Zpracovani::mezeraPostupu);
            text_ = radkovy(LiTextyZpracovani::krok(seance_, pozastaveno),
                            LiPismo::pismo(LiPismo::Popover::text), LiBarvy::vedlejsi, this);
            postup->addWidget(text_, 1);
            // Without a progress value the step line has the full width, and pruh_ and procenta_
            // stay null.
            if (seance_.postup) {
                postup->addSpacing(LiMiry::Zpracovani::predPruhem);
                pruh_ = new LiPruh(*seance_.postup, LiBarvy::ja, this);
                pruh_->setFixedSize(LiMiry::pruhZpracovani);
                postup->addWidget(pruh_);
                procenta_ =
                    new LiText(LiTextyZpracovani::procenta(*seance_.postup),
                               LiPismo::pismo(LiPismo::Popover::drobny), LiBarvy::vedlejsi, this);
                procenta_->setFixedWidth(LiMiry::procentaSirka);
                procenta_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                postup->addWidget(procenta_);
            }
            sloupec->addLayout(postup);
            break;
        }
        case StavSeance::chyba: {
            const LidskaChyba chyba = ChyboveHlasky::prepis(seance_);
            auto* veta = vodorovne(LiMiry::Zpracovani::zaZnakem);
            veta->addWidget(new ZnakChyby(this), 0, Qt::AlignTop);
            text_ = new LiText(chyba.veta, LiPismo::pismo(LiPismo::Popover::text),
                               LiBarvy::vedlejsi, this);
            text_->setWordWrap(true);
            // At most four lines.
            text_->setMaximumHeight(QFontMetrics(text_->font()).lineSpacing() * 4);
            text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            veta->addWidget(text_, 1);
            sloupec->addLayout(veta);
            auto* tlacitka = vodorovne(LiMiry::Zpracovani::mezeraTlacitek);
            tlacitka->setContentsMargins(0, LiMiry::Zpracovani::nadTlacitky, 0, 0);
            const auto pridej = [&](const QString& nazev, std::function<void()> proved) {
                auto* t = new LiTlacitko(
                    LiStyl::vedlejsi(LiMiry::maleTlacitko, LiPismo::Popover::tlacitko.px), nazev,
                    this);
                connect(t, &QAbstractButton::clicked, this, std::move(proved));
                tlacitka->addWidget(t);
                tlacitka_.append(t);
            };
            // The callbacks and the id are captured as copies, because the click can outlast the
            // caller's arguments; an empty callback is skipped.
            pridej(ChyboveHlasky::zkusitZnovu, [akce, id = seance_.id] {
                if (akce.zkusitZnovu) {
                    akce.zkusitZnovu(id);
                }
            });
            pridej(ChyboveHlasky::nahlasit, [akce, popis = chyba.veta] {
                if (akce.nahlasit) {
                    akce.nahlasit(popis);
                }
            });
            tlacitka->addStretch(1);
            sloupec->addLayout(tlacitka);
            if (chyba.podrobnosti) {
                podrobnosti_ = new PodrobnostiChyby(*chyba.podrobnosti,
                                                    LiNahledVolby::rozbalitPodrobnosti, this);
                sloupec->addWidget(podrobnosti_);
            }
            break;
        }
    }
    setAccessibleName(titulek_->text());
}

// Rows follow the order of the list, and radky_ keeps the same order. The same `ted` goes to each
// row, so they agree on what counts as now.
LiSekceZpracovani::LiSekceZpracovani(const QList<Seance>& seance, bool pozastaveno,
                                     const QDateTime& ted, const LiRadekZpracovani::Akce& akce,
                                     QWidget* rodic)
    : QWidget(rodic) {
    auto* sloupec = svisle(this, LiMiry::Zpracovani::podNadpisem);
    nadpis_ = liNadpisSekce(LiTextyZpracovani::nadpis(seance), this);
    sloupec->addWidget(nadpis_);
    auto* radky = new QVBoxLayout;
    radky->setContentsMargins(LiMiry::odsazeniNadpisu, 0, LiMiry::odsazeniNadpisu, 0);
    radky->setSpacing(LiMiry::mezeraRadkuZpracovani);
    for (const Seance& s : seance) {
        auto* radek = new LiRadekZpracovani(s, pozastaveno, ted, akce, this);
        radky->addWidget(radek);
        radky_.append(radek);
    }
    sloupec->addLayout(radky);
}

// The unassigned name is tested before the search, so it gets the faint primary even if a project
// bears that name. Names are compared exactly, and the first match wins.
QColor liBarvaRadku(const QString& projekt, const QList<Projekt>& projekty, bool tmavy) {
    if (projekt == Projekt::nezarazeno) {
        return LiBarvy::primarni.pro(tmavy, 0.22);
    }
    for (const Projekt& p : projekty) {
        if (p.nazev == projekt) {
            return PopoverModel::barvaProjektu(p);
        }
    }
    return LiBarvy::seda.pro(tmavy);
}

// Copies the transcript and the project list, because painting and later clicks still need them
// once the caller's arguments are gone.
LiRadekPrepisu::LiRadekPrepisu(const Prepis& prepis, const QList<Projekt>& projekty,
                               const QDateTime& ted, Akce akce, QWidget* rodic)
    : QWidget(rodic), prepis_(prepis), projekty_(projekty), akce_(std::move(akce)) {
    // A function's static is initialised once, so the factory is installed with the first row and
    // not again for later ones. The comma expression makes the call and yields true for the
    // variable.
    [[maybe_unused]] static const bool pristup = (QAccessible::installFactory(&pristupRadku), true);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(LiMiry::radekPosledni);
    namespace M = LiMiry::Posledni;
    auto* sloupec = svisle(this, M::mezeraRadku);
    // Replaces the zero margins from svisle(). The left one leaves room for the bar that
    // paintEvent() draws at M::okraj, so a change to the bar's place or width must be matched
    // here.
    sloupec->setContentsMargins(M::okraj + M::predTextem, M::okrajSvisle, M::okraj, M::okrajSvisle);
    const QString delka = Format::delka(prepis_.delka);
    const QString datum = liRelativniDatum(prepis_.datum, ted);
    // The length and the date keep their place while the copy button stands
    // over it.
    const auto zastupny = [this](const QString& text) {
        auto* t =
            new LiText(text, LiPismo::pismo(LiPismo::Popover::drobny), LiBarvy::vedlejsi, this);
        QSizePolicy p = t->sizePolicy();
        // Without this the layout would hand the freed width to the title and project, and their
        // ellipses would jump whenever the pointer entered.
        p.setRetainSizeWhenHidden(true);
        t->setSizePolicy(p);
        return t;
    };
    delka_ = zastupny(delka);
    datum_ = zastupny(datum);
    auto* prvni = vodorovne(M::mezera);
    prvni->addWidget(
        radkovy(prepis_.nazev, LiPismo::pismo(LiPismo::Popover::radek), LiBarvy::primarni, this),
        1);
    prvni->addSpacing(M::predUdajem);
    prvni->addWidget(delka_);
    auto* druhy = vodorovne(M::mezera);
    druhy->addWidget(
        radkovy(prepis_.projekt, LiPismo::pismo(LiPismo::Popover::drobny), LiBarvy::vedlejsi, this),
        1);
    druhy->addSpacing(M::predUdajem);
    druhy->addWidget(datum_);
    sloupec->addLayout(prvni);
    sloupec->addLayout(druhy);

    // Belongs to no layout: resizeEvent() places it over the length and date. Its click copies
    // with the check mark.
    kopirovat_ = new LiIkonoveTlacitko(
        QStringLiteral("doc.on.doc"), popisKopirovani, M::symbolKopirovani,
        [this] { zkopiruj(true); }, this);
    lhuta_ = new LiLhuta(this);

    setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto polozka = [this](const QString& text, std::function<void()> vybrano) {
        auto* a = new QAction(text, this);
        connect(a, &QAction::triggered, this, std::move(vybrano));
        addAction(a);
    };
    polozka(menuOtevrit, [this] { otevri(); });
    polozka(popisKopirovani, [this] { zkopiruj(false); });
    polozka(menuZobrazit, [this] {
        if (akce_.zobrazit) {
            akce_.zobrazit(prepis_.url);
        }
    });

    // The spoken name includes the date and length, which are hidden from view while the row is
    // lit.
    setAccessibleName(prepis_.nazev + QStringLiteral(", ") + prepis_.projekt +
                      QStringLiteral(", ") + datum + QStringLiteral(", ") + delka);
    setAccessibleDescription(napoveda);
    // Sets the starting look, and so needs the button and both texts to exist already.
    obnovRozsviceni();
}

QColor LiRadekPrepisu::barva() const {
    return liBarvaRadku(prepis_.projekt, projekty_, liTmavy(*this));
}

bool LiRadekPrepisu::rozsviceny() const {
    return najeto_ || zkopirovano_ || LiNahledVolby::najetyRadek == prepis_.id;
}

// Turns the flags into visibility, so it must follow a change to najeto_ or zkopirovano_. The
// button and the two texts swap places and are not shown together.
void LiRadekPrepisu::obnovRozsviceni() {
    const bool svetlo = rozsviceny();
    // Hidden, the button lets the click through to the row.
    kopirovat_->setVisible(svetlo);
    kopirovat_->nastavSymbolIkony(zkopirovano_ ? QStringLiteral("checkmark")
                                               : QStringLiteral("doc.on.doc"));
    delka_->setVisible(!svetlo);
    datum_->setVisible(!svetlo);
    update();
}

void LiRadekPrepisu::zkopiruj(bool potvrdit) {
    if (akce_.kopiruj) {
        akce_.kopiruj(prepis_);
    }
    if (!potvrdit) {
        return;
    }
    // The flag keeps the row lit even if the pointer leaves before the time is up.
    zkopirovano_ = true;
    obnovRozsviceni();
    // A second copy within the moment keeps the first one's end.
    if (!lhuta_->bezi()) {
        // Copies at 0 and 1.0 seconds both lose the check mark at 1.4 seconds, not at 2.4. The
        // flag is cleared before the refresh, which reads it to choose the symbol.
        lhuta_->spust(naPotvrzeni, [this] {
            zkopirovano_ = false;
            obnovRozsviceni();
        });
    }
}

void LiRadekPrepisu::otevri() {
    if (akce_.otevri) {
        akce_.otevri(prepis_.id);
    }
}

void LiRadekPrepisu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (rozsviceny()) {
        QPainterPath pozadi;
        pozadi.addRoundedRect(QRectF(rect()), LiMiry::polomerTlacitka, LiMiry::polomerTlacitka);
        p.fillPath(pozadi, LiBarvy::primarni.pro(*this, 0.06));
    }
    namespace M = LiMiry::Posledni;
    QPainterPath pruh;
    // The bar spans the height between the two vertical insets, and half its width as the radius
    // makes its ends round.
    pruh.addRoundedRect(QRectF(M::okraj, M::okrajSvisle, M::pruh, height() - 2 * M::okrajSvisle),
                        M::pruh / 2.0, M::pruh / 2.0);
    p.fillPath(pruh, barva());
}

// The button's right edge lands at width() - M::okraj + M::presahKopirovani. With a width of 300,
// an inset of 8, an overhang of 4 and a button 24 wide, x would be 272 and the right edge 296.
// Placement happens on resize alone, so a later change of the button's size would not move it.
void LiRadekPrepisu::resizeEvent(QResizeEvent* udalost) {
    QWidget::resizeEvent(udalost);
    // Over the trailing edge, reaching into the row's own inset.
    namespace M = LiMiry::Posledni;
    const QSize v = kopirovat_->size();
    kopirovat_->move(width() - M::okraj + M::presahKopirovani - v.width(),
                     (height() - v.height()) / 2);
}

void LiRadekPrepisu::enterEvent(QEnterEvent* udalost) {
    najeto_ = true;
    obnovRozsviceni();
    QWidget::enterEvent(udalost);
}

// Moving onto the copy button sends the row no leave event, as the button is its child, so the row
// stays lit there. A real leave also forgets a press begun in the row.
void LiRadekPrepisu::leaveEvent(QEvent* udalost) {
    najeto_ = false;
    stisknuto_ = false;
    obnovRozsviceni();
    QWidget::leaveEvent(udalost);
}

void LiRadekPrepisu::mousePressEvent(QMouseEvent* udalost) {
    stisknuto_ = udalost->button() == Qt::LeftButton;
    QWidget::mousePressEvent(udalost);
}

// A click needs a left press and a left release, both in the row; dragging out and letting go
// opens nothing. The event of a click stops here, while others go on to the base class.
void LiRadekPrepisu::mouseReleaseEvent(QMouseEvent* udalost) {
    const bool klik = stisknuto_ && udalost->button() == Qt::LeftButton &&
                      rect().contains(udalost->position().toPoint());
    stisknuto_ = false;
    if (klik) {
        otevri();
        return;
    }
    QWidget::mouseReleaseEvent(udalost);
}

// The handled keys return without calling the base class, so the parent does not see them; other
// keys go on to it.
void LiRadekPrepisu::keyPressEvent(QKeyEvent* udalost) {
    switch (udalost->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            otevri();
            return;
        default:
            QWidget::keyPressEvent(udalost);
    }
}

// Builds either rows or the hint. With an empty list radky_ stays empty and napoveda_ is set;
// otherwise napoveda_ stays null, which callers of napoveda() must expect.
LiSekcePosledni::LiSekcePosledni(const QList<Prepis>& prepisy, const QList<Projekt>& projekty,
                                 const QDateTime& ted, const LiRadekPrepisu::Akce& akce,
                                 QWidget* rodic)
    : QWidget(rodic) {
    auto* sloupec = svisle(this, LiMiry::Posledni::podNadpisem);
    sloupec->addWidget(liNadpisSekce(QStringLiteral("Poslední"), this));
    if (prepisy.isEmpty()) {
        napoveda_ =
            new LiText(prazdna, LiPismo::pismo(LiPismo::Popover::text), LiBarvy::vedlejsi, this);
        napoveda_->setWordWrap(true);
        napoveda_->setContentsMargins(LiMiry::odsazeniNadpisu, LiMiry::Posledni::nadNapovedou,
                                      LiMiry::odsazeniNadpisu, LiMiry::Posledni::podNapovedou);
        sloupec->addWidget(napoveda_);
        return;
    }
    auto* radky = new QVBoxLayout;
    radky->setSpacing(0);
    for (const Prepis& p : prepisy) {
        auto* radek = new LiRadekPrepisu(p, projekty, ted, akce, this);
        radky->addWidget(radek);
        radky_.append(radek);
    }
    sloupec->addLayout(radky);
}

// Does nothing when there are rows, as there is no hint then. The constructor starts with the
// sentence that names the button, so a missing server has to be reported by calling this.
void LiSekcePosledni::nastavBezServeru(bool bezServeru) {
    if (napoveda_) {
        napoveda_->setText(bezServeru ? prazdnaBezServeru : prazdna);
    }
}

}  // namespace kvelo
