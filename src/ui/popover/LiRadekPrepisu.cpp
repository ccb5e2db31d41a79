/*
 * Draws one recent transcript as a row that opens on a click or a key and copies through a button,
 * a menu or an accessibility action. These ways in meet in otevri() and zkopiruj(), which call the
 * callbacks in akce_ when they are set. Whether the row is lit follows from three sources joined
 * in rozsviceny(); obnovRozsviceni() carries the answer over to the children and asks for a
 * repaint. Code that changes one of the sources has to call it, or the copy button and the
 * background disagree.
 */
#include "ui/popover/LiRadekPrepisu.h"

#include "core/Format.h"
#include "ui/LiLhuta.h"
#include "ui/LiNahledVolby.h"
#include "ui/LiTexty.h"
#include "ui/popover/LiRadkovyText.h"
#include "ui/spolecne/LiIkonoveTlacitko.h"
#include "ui/spolecne/RozvrzeniBezOkraju.h"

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

// A recent row for assistive technologies: a button that opens the
// transcript, with a named action that copies its text.
class PristupRadku : public QAccessibleWidget {
public:
    explicit PristupRadku(LiRadekPrepisu* radek) : QAccessibleWidget(radek, QAccessible::Button) {}

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << pressAction() << LiRadekPrepisu::popisKopirovani;
    }

    // Copying from here passes false, so the row does not light up with a checkmark. Names the row
    // does not know, such as the one for taking focus, go to the base class.
    void doAction(const QString& nazev) override {
        auto* radek = static_cast<LiRadekPrepisu*>(widget());
        if (nazev == LiRadekPrepisu::popisKopirovani) {
            radek->zkopiruj(false);
        } else if (nazev == pressAction()) {
            radek->otevri();
        } else {
            QAccessibleWidget::doAction(nazev);
        }
    }
};

// Qt asks the factory with a class name, which may also be that of a base class or of another
// widget. Null lets it go on looking elsewhere.
QAccessibleInterface* pristupRadku(const QString& trida, QObject* objekt) {
    if (trida == QLatin1String(LiRadekPrepisu::staticMetaObject.className())) {
        if (auto* radek = qobject_cast<LiRadekPrepisu*>(objekt)) {
            return new PristupRadku(radek);
        }
    }
    return nullptr;
}

}  // namespace

// The strip's colour: a faint primary for an unfiled transcript, the project's own for the first
// project of that name, and grey when the list has no such project, so an unknown name still gets
// a visible strip.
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

LiRadekPrepisu::LiRadekPrepisu(const Prepis& prepis, const QList<Projekt>& projekty,
                               const QDateTime& ted, Akce akce, QWidget* rodic)
    : QWidget(rodic), prepis_(prepis), projekty_(projekty), akce_(std::move(akce)) {
    // A static local runs once, with the first row, so the factory is installed a single time
    // however many rows follow.
    [[maybe_unused]] static const bool pristup = (QAccessible::installFactory(&pristupRadku), true);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(LiMiry::radekPosledni);
    namespace M = LiMiry::Posledni;
    auto* sloupec = svisle(M::mezeraRadku, this);
    // The left margin is wider by predTextem: the colour strip from paintEvent() stands there,
    // outside the layout.
    sloupec->setContentsMargins(M::okraj + M::predTextem, M::okrajSvisle, M::okraj, M::okrajSvisle);
    const QString delka = Format::delka(prepis_.delka);
    // Worded once against ted; the text does not move on with the clock while the row lives.
    const QString datum = liRelativniDatum(prepis_.datum, ted);
    // The length and the date keep their place while the copy button stands
    // over it.
    const auto zastupny = [this](const QString& text) {
        auto* t =
            new LiText(text, LiPismo::pismo(LiPismo::Popover::drobny), LiBarvy::vedlejsi, this);
        QSizePolicy p = t->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        t->setSizePolicy(p);
        return t;
    };
    delka_ = zastupny(delka);
    datum_ = zastupny(datum);
    auto* prvni = vodorovne(M::mezera);
    prvni->addWidget(liRadkovyText(prepis_.nazev, LiPismo::pismo(LiPismo::Popover::radek),
                                   LiBarvy::primarni, this),
                     1);
    prvni->addSpacing(M::predUdajem);
    prvni->addWidget(delka_);
    auto* druhy = vodorovne(M::mezera);
    druhy->addWidget(liRadkovyText(prepis_.projekt, LiPismo::pismo(LiPismo::Popover::drobny),
                                   LiBarvy::vedlejsi, this),
                     1);
    druhy->addSpacing(M::predUdajem);
    druhy->addWidget(datum_);
    sloupec->addLayout(prvni);
    sloupec->addLayout(druhy);

    // In no layout: resizeEvent() places it over the length and the date. Only this way of copying
    // asks for the confirmation.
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

    setAccessibleName(prepis_.nazev + QStringLiteral(", ") + prepis_.projekt +
                      QStringLiteral(", ") + datum + QStringLiteral(", ") + delka);
    setAccessibleDescription(napoveda);
    // Needs the button and both labels to exist, so it comes last. It hides the copy button unless
    // the row starts out lit.
    obnovRozsviceni();
}

QColor LiRadekPrepisu::barva() const {
    return liBarvaRadku(prepis_.projekt, projekty_, liTmavy(*this));
}

// Under the pointer, just copied, or named as hovered by LiNahledVolby. The copied state keeps the
// row lit for its moment even after the pointer has left.
bool LiRadekPrepisu::rozsviceny() const {
    return najeto_ || zkopirovano_ || LiNahledVolby::najetyRadek == prepis_.id;
}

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

// With potvrdit the row lights up and the button shows a checkmark for naPotvrzeni. When that ends
// the symbol returns, but the row stays lit if the pointer is still on it.
void LiRadekPrepisu::zkopiruj(bool potvrdit) {
    if (akce_.kopiruj) {
        akce_.kopiruj(prepis_);
    }
    if (!potvrdit) {
        return;
    }
    zkopirovano_ = true;
    obnovRozsviceni();
    // A second copy within the moment keeps the first one's end.
    if (!lhuta_->bezi()) {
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
    // A radius of half the strip's width makes its ends fully round.
    pruh.addRoundedRect(QRectF(M::okraj, M::okrajSvisle, M::pruh, height() - 2 * M::okrajSvisle),
                        M::pruh / 2.0, M::pruh / 2.0);
    p.fillPath(pruh, barva());
}

void LiRadekPrepisu::resizeEvent(QResizeEvent* udalost) {
    QWidget::resizeEvent(udalost);
    // Over the trailing edge, reaching into the row's own inset.
    namespace M = LiMiry::Posledni;
    const QSize v = kopirovat_->size();
    // Say the row is 300 wide, the inset 8, the overhang 4 and the button 24: x is 300 − 8 + 4 −
    // 24 = 272, so the button ends at 296, 4 into the inset.
    kopirovat_->move(width() - M::okraj + M::presahKopirovani - v.width(),
                     (height() - v.height()) / 2);
}

void LiRadekPrepisu::enterEvent(QEnterEvent* udalost) {
    najeto_ = true;
    obnovRozsviceni();
    QWidget::enterEvent(udalost);
}

void LiRadekPrepisu::leaveEvent(QEvent* udalost) {
    najeto_ = false;
    // A press left open is forgotten, so a release that comes later does not count as a click.
    stisknuto_ = false;
    obnovRozsviceni();
    QWidget::leaveEvent(udalost);
}

void LiRadekPrepisu::mousePressEvent(QMouseEvent* udalost) {
    stisknuto_ = udalost->button() == Qt::LeftButton;
    QWidget::mousePressEvent(udalost);
}

// Opens only when the left button went down on this row and comes up inside it; dragging out
// before the release cancels. The press is cleared before otevri(), and no member is used after
// that call.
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

// Reached by Tab alone, as the focus policy says; a click does not focus the row. Other keys go to
// the base class, which leaves them to the parent.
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

}  // namespace kvelo
