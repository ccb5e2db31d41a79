/*
 * Shows which permissions the app still needs and lets the user grant them, in one window kept on
 * top. The view reads everything from ModelPovoleni: its constructor builds the content once and
 * each zmeneno signal builds it again from nothing. A click on a permission's button only calls
 * the model, and the screen changes when the model reports back. Showing the view starts the
 * model's watching and hiding it stops it. otevri makes the window as the parent of the model and
 * the view, so closing it takes both along.
 */
#include "ui/povoleni/OknoPovoleni.h"

#include "brand/Ikona.h"
#include "ui/spolecne/LiStylOvladacu.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/PopisekIkony.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"
#include "ui/spolecne/UmisteniOkna.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QtMath>

namespace kvelo {

namespace {

// The window's look: the shared table's sizes and the granted green.
namespace Vzhled {
using namespace LiMiryPovoleni;
const QColor zelena = LiBarvy::uspech.stala();
}  // namespace Vzhled

// Every row's symbol in the one colour of the window's symbols, a granted
// one too: its mark already says it is granted, and a paler symbol would
// fall below the contrast a symbol needs. Always the painted ones: a theme
// has some of these names as outlines, some filled, some in colour, and the
// rows would not read as one set.
QLabel* symbolRadku(const QString& nazev, QWidget* rodic) {
    auto* l = new PopisekIkony(rodic);
    l->nastavIkonu(nahradaSymbolu(nazev, LiBarvy::symbol.stala()), Vzhled::velikostSymbolu);
    // The same width oddelovac indents by, so the texts of the rows and the lines between them
    // start at one x. Change the two together.
    l->setFixedWidth(Vzhled::sirkaSymbolu);
    l->setAlignment(Qt::AlignCenter);
    l->setAccessibleName(QString());
    return l;
}

// The application's own tile, in the appearance the window is painted in
// and at the density of the painting: a desktop may give the process no
// window icon, and the picture is the same one it would be.
class ZnakAplikace final : public QWidget {
public:
    explicit ZnakAplikace(QWidget* rodic) : QWidget(rodic) {
        setFixedSize(Vzhled::ikona, Vzhled::ikona);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const qreal hustota = hustotaKresleni(p);
        // Asked for in device pixels and rounded up, so the picture is never smaller than the
        // place it fills: a side of 41 at density 1.25 is 51.25 and gives 52. drawImage then fits
        // it into the logical rectangle, and the smooth transform hides the leftover fraction.
        QImage obraz = KveloZnacka::obrazekIkony(
            qCeil(Vzhled::ikona * hustota),
            liTmavy(*this) ? KveloZnacka::Vzhled::tmavy : KveloZnacka::Vzhled::svetly);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(rect()), obraz);
    }

    // The tile is chosen in paintEvent and nothing is cached, so a repaint is enough to swap the
    // dark and the light one.
    void changeEvent(QEvent* udalost) override {
        QWidget::changeEvent(udalost);
        if (udalost->type() == QEvent::PaletteChange) {
            update();
        }
    }
};

// The line sits in an outer frame because its indent is a layout margin; a bare line added to the
// card would run the card's full width.
QFrame* oddelovac(QWidget* rodic) {
    auto* obal = new QFrame(rodic);
    auto* r = new QHBoxLayout(obal);
    // Under the rows' texts, past their symbols.
    r->setContentsMargins(Vzhled::sirkaSymbolu + Vzhled::mezeraRadku, 0, 0, 0);
    auto* cara = new QFrame(obal);
    cara->setFrameShape(QFrame::HLine);
    cara->setFrameShadow(QFrame::Plain);
    // A plain line is drawn in its widget's foreground role, so it takes the palette's Mid instead
    // of the text colour.
    cara->setForegroundRole(QPalette::Mid);
    r->addWidget(cara);
    return obal;
}

// The one place that knows the open window. The pointer does not own it: it turns null by itself
// when the closed window is deleted, and otevri takes that as the sign to make a new one.
QPointer<QWidget>& otevrene() {
    static QPointer<QWidget> okno;
    return okno;
}

}  // namespace

// The model is held by reference and must outlive the view's use of it. The content is built here
// already, because otevri takes the window's size from it before the first show.
PovoleniView::PovoleniView(ModelPovoleni& model, std::function<void()> zavrit, QWidget* rodic)
    : QWidget(rodic), model_(model), zavrit_(std::move(zavrit)), obsah_(new QVBoxLayout(this)) {
    obsah_->setContentsMargins(Vzhled::okraj, Vzhled::okraj, Vzhled::okraj, Vzhled::okraj);
    obsah_->setSpacing(Vzhled::mezeraCasti);
    setFixedWidth(Vzhled::sirka);
    connect(&model_, &ModelPovoleni::zmeneno, this, &PovoleniView::sestav);
    sestav();
    pouzijVzhledOvladacu(*this);
}

QString PovoleniView::titulekOkna() {
    return QStringLiteral("Kvelo");
}

QSize PovoleniView::sizeHint() const {
    return {Vzhled::sirka, layout()->totalHeightForWidth(Vzhled::sirka)};
}

// Nothing missing is tested first, so the after-update wording goes away once the permissions are
// in order. podtitulek tests the same two things in the same order and sestav picks the footer
// button by the same chybi(); keep them in step, or the title and the button would contradict each
// other.
QString PovoleniView::titulek() const {
    if (model_.stav().chybi().isEmpty()) {
        return QStringLiteral("Hotovo, Kvelo může nahrávat");
    }
    return model_.poMigraci() ? QStringLiteral("Kvelo potřebuje znovu povolení")
                              : QStringLiteral("Kvelo potřebuje povolení");
}

QString PovoleniView::podtitulek() const {
    if (model_.stav().chybi().isEmpty()) {
        return QStringLiteral("Obě povolení jsou v\u00A0pořádku. Okno můžeš zavřít.");
    }
    // After an update no system asks for the permissions again; Kvelo
    // itself checks anew that the sound server opens the capture streams.
    return model_.poMigraci() ? QStringLiteral(
                                    "Po aktualizaci Kvelo přístup ověřuje znovu. Dokud neprojde, "
                                    "schůzky se nenahrají.")
                              : QStringLiteral(
                                    "Bez těchhle povolení by nahrávka byla prázdná. Dokud je "
                                    "nepovolíš, schůzky se nenahrají.");
}

// A window that is minimised and restored can get these events again, so sleduj and prestan may
// run several times in one view's life.
void PovoleniView::showEvent(QShowEvent* udalost) {
    QWidget::showEvent(udalost);
    model_.sleduj();
}

void PovoleniView::hideEvent(QHideEvent* udalost) {
    QWidget::hideEvent(udalost);
    model_.prestan();
}

void PovoleniView::sestav() {
    // takeAt hands over the layout item but not its widget, so both are disposed of here. The
    // widget goes by deleteLater because the rebuild may come from a click on one of these very
    // buttons, whose handler is then still running.
    while (QLayoutItem* polozka = obsah_->takeAt(0)) {
        if (QWidget* w = polozka->widget()) {
            w->deleteLater();
        }
        delete polozka;
    }
    const KontrolaPovoleni::Stav& stav = model_.stav();

    auto* hlavicka = new QWidget(this);
    auto* h = new QHBoxLayout(hlavicka);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(Vzhled::mezeraHlavicky);
    h->setAlignment(Qt::AlignTop);
    // Aligned to the top, so the tile stays beside the title when the texts wrap to more lines.
    h->addWidget(new ZnakAplikace(hlavicka), 0, Qt::AlignTop);
    auto* texty = new QVBoxLayout;
    texty->setSpacing(Vzhled::mezeraTextu);
    auto* t = popisekTextu(titulek(), Vzhled::velikostTitulku, QFont::DemiBold, false, hlavicka);
    t->setObjectName(QStringLiteral("titulek"));
    texty->addWidget(t);
    texty->addWidget(
        popisekTextu(podtitulek(), Vzhled::velikostPodtitulku, QFont::Normal, true, hlavicka));
    h->addLayout(texty, 1);
    obsah_->addWidget(hlavicka);

    // The permissions as rows of one card.
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("povoleni"));
    auto* b = new QVBoxLayout(box);
    b->setContentsMargins(0, 0, 0, 0);
    b->setSpacing(Vzhled::mezeraSeznamu);

    // A permission's row: its symbol, name and explanation, and what ends
    // it, a button or the granted mark.
    const auto radek = [&](const QString& symbolNazev, const QString& nazev, const QString& popis,
                           QWidget* konec) {
        // A line goes before a row unless it is the first, so none hangs at either end. The count
        // includes the lines: two rows make three items, three rows five.
        if (b->count() > 0) {
            b->addWidget(oddelovac(box));
        }
        auto* r = new QWidget(box);
        // The row is found by its visible name, so rewording a permission also changes the object
        // name.
        r->setObjectName(nazev);
        auto* l = new QHBoxLayout(r);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(Vzhled::mezeraRadku);
        l->addWidget(symbolRadku(symbolNazev, r));
        auto* sloupec = new QVBoxLayout;
        sloupec->setSpacing(Vzhled::mezeraPopisu);
        sloupec->addWidget(popisekTextu(nazev, Vzhled::velikostNazvu, QFont::Medium, false, r));
        sloupec->addWidget(popisekTextu(popis, Vzhled::velikostPopisu, QFont::Normal, true, r));
        l->addLayout(sloupec, 1);
        l->addSpacing(Vzhled::predTlacitkem);
        // The button or mark was made without a parent; from here the row owns it. Whatever is
        // made as `konec` has to reach this call, or nothing would delete it.
        konec->setParent(r);
        l->addWidget(konec);
        b->addWidget(r);
    };
    // `nastaveni` picks the label alone; what the click does is up to `akce`, so the caller has to
    // pass a matching pair. The accessible name adds the permission, as in "Povolit: Mikrofon",
    // because several rows can carry the same label.
    const auto tlacitko = [this](bool nastaveni, const QString& nazev, std::function<void()> akce) {
        auto* t = new QPushButton(nastaveni ? QStringLiteral("Otevřít Nastavení")
                                            : QStringLiteral("Povolit"));
        t->setAccessibleName(t->text() + QStringLiteral(": ") + nazev);
        connect(t, &QPushButton::clicked, this, std::move(akce));
        return t;
    };
    // A row of the two main permissions: granted ends with the mark, refused with the settings
    // button and the refusal in place of the explanation, any other state with a button that calls
    // povol.
    const auto povoleni = [&](const QString& symbolNazev, const QString& nazev,
                              const QString& popis, PruvodcePovoleni s,
                              PruvodceOpravneni opravneni) {
        QWidget* konec = nullptr;
        if (s == PruvodcePovoleni::povoleno) {
            auto* hotovo = popisekTextu(QStringLiteral("✓ Povoleno"), nullptr);
            hotovo->setFont(LiPismo::na(QApplication::font(), LiPismo::Povoleni::povoleno));
            // A copy of the label's own palette with just the text colour replaced, so its other
            // colours stay as they were.
            QPalette p = hotovo->palette();
            p.setColor(QPalette::WindowText, Vzhled::zelena);
            hotovo->setPalette(p);
            konec = hotovo;
        } else {
            const bool otevrit = s == PruvodcePovoleni::zamitnuto;
            // Label and action are decided apart: system sound that was asked for but not refused
            // gets the settings label, yet its click still calls povol. The lambda copies its
            // values, since it runs long after sestav and its locals are gone.
            konec = tlacitko(
                otevrit || (opravneni == PruvodceOpravneni::zvukSystemu && model_.zvukUzZadan()),
                nazev, [this, opravneni, otevrit] {
                    if (otevrit) {
                        model_.otevriNastaveni(opravneni);
                    } else {
                        model_.povol(opravneni);
                    }
                });
        }
        radek(symbolNazev, nazev,
              s == PruvodcePovoleni::zamitnuto
                  ? QStringLiteral("Zamítnuto. Povol ho v\u00A0Nastavení systému.")
                  : popis,
              konec);
    };
    povoleni(QStringLiteral("mic.fill"), QStringLiteral("Mikrofon"),
             QStringLiteral("Tvůj hlas, stopa Já."), stav.mikrofon, PruvodceOpravneni::mikrofon);
    // A sound state without a value is shown as granted, with the mark and no button.
    povoleni(QStringLiteral("speaker.wave.2.fill"), QStringLiteral("Zvuk počítače"),
             QStringLiteral("Ostatní účastníci, stopa Ostatní. Obrazovku Kvelo nenahrává."),
             stav.zvuk.value_or(PruvodcePovoleni::povoleno), PruvodceOpravneni::zvukSystemu);
    // Shown only when the state is known and not granted; otherwise the card keeps two rows. It
    // calls radek directly because it has its own refusal text, and both of its labels lead to
    // povolOznameni.
    if (stav.oznameni && *stav.oznameni != PruvodcePovoleni::povoleno) {
        const bool zamitnuto = *stav.oznameni == PruvodcePovoleni::zamitnuto;
        const QString nazev = QStringLiteral("Oznámení");
        radek(QStringLiteral("bell.fill"), nazev,
              zamitnuto ? QStringLiteral("Zakázáno. Kvelo pak neohlásí, když se schůzka nenahrává.")
                        : QStringLiteral("Kvelo jimi ohlásí, když se schůzka nenahrává nebo je "
                                         "přepis hotový."),
              tlacitko(zamitnuto, nazev, [this] { model_.povolOznameni(); }));
    }
    obsah_->addWidget(box);

    auto* paticka = new QHBoxLayout;
    paticka->addStretch(1);
    const bool chybi = !stav.chybi().isEmpty();
    auto* zavrit =
        new QPushButton(chybi ? QStringLiteral("Později") : QStringLiteral("Zavřít"), this);
    zavrit->setObjectName(QStringLiteral("zavrit"));
    // With something missing, leaving is not offered as the default button, and Escape is its
    // shortcut. With nothing missing it becomes the default and has no shortcut.
    zavrit->setDefault(!chybi);
    zavrit->setAutoDefault(!chybi);
    if (chybi) {
        zavrit->setShortcut(QKeySequence(Qt::Key_Escape));
    }
    connect(zavrit, &QPushButton::clicked, this, [this] {
        // The callback may be empty, and calling an empty std::function throws.
        if (zavrit_) {
            zavrit_();
        }
    });
    paticka->addWidget(zavrit);
    // The footer's layout is wrapped in a widget for the sake of the clearing loop above: it
    // deletes the widgets of the top items, and a bare layout has none, so the old button would
    // stay behind after a rebuild.
    auto* obal = new QWidget(this);
    obal->setLayout(paticka);
    paticka->setContentsMargins(0, 0, 0, 0);
    obsah_->addWidget(obal);
}

namespace OknoPovoleni {

QWidget* okno() {
    return otevrene().data();
}

void otevri(bool poMigraci) {
    // An open window keeps the poMigraci it was made with; the new value is not used.
    if (QWidget* o = otevrene()) {
        o->show();
        o->raise();
        o->activateWindow();
        return;
    }
    // CustomizeWindowHint drops the default decorations, leaving the title and the close button
    // listed here.
    auto* o = new QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                       Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    o->setAttribute(Qt::WA_DeleteOnClose);
    o->setWindowTitle(PovoleniView::titulekOkna());
    // The window owns the model and the view. The model may be deleted before the view, so a
    // destructor of the view must not use it.
    auto* model = new ModelPovoleni(poMigraci, o);
    auto* view = new PovoleniView(
        *model, [o] { o->close(); }, o);
    auto* rozvrzeni = new QVBoxLayout(o);
    rozvrzeni->setContentsMargins(0, 0, 0, 0);
    rozvrzeni->addWidget(view);
    // Only after the view is in the layout, because the size comes from its sizeHint.
    o->setFixedSize(o->sizeHint());
    UmisteniOkna::hlidej(*o);
    otevrene() = o;
    o->show();
    o->raise();
    o->activateWindow();
}

}  // namespace OknoPovoleni

}  // namespace kvelo
