/*
 * Builds the problem-report form once and then keeps it in step with its model. The constructor
 * stacks the sections from top to bottom; the methods that build them also store the widgets that
 * change later, so all of them have to run before the first obnov(), which uses those pointers
 * unchecked. What the user types goes to the model through its setters, and the buttons call the
 * model directly. The model's signals lead back to obnov(), which works out the outcome, the
 * buttons and the attachment sizes anew from the model each time, so no copy of its state is kept
 * here.
 */
#include "ui/hlaseni/HlaseniView.h"

#include "brand/Znacka.h"
#include "core/Format.h"
#include "ui/spolecne/LiStylOvladacu.h"
#include "ui/spolecne/LiVzhled.h"
#include "ui/spolecne/PopisekIkony.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kvelo {

namespace {

// The window's look: the shared table's sizes and the report's green.
namespace Vzhled {
using namespace LiMiryHlaseni;
const QColor zelena = LiBarvy::uspech.stala();
}  // namespace Vzhled

namespace T {
const QString titulek = QStringLiteral("Nahlásit problém");
const QString podtitulek = QStringLiteral(
    "Napiš, co se stalo a\u00A0co jsi čekal. Zpráva se otevře v\u00A0poštovním programu "
    "a\u00A0odešleš ji sám.");
const QString coSeStalo = QStringLiteral("Co se stalo");
const QString email = QStringLiteral("E-mail pro odpověď");
const QString vzorAdresy = QStringLiteral("jana.novakova@example.org");
const QString coSePrilozi = QStringLiteral("Co se přiloží");
const QString zobrazit = QStringLiteral("Zobrazit přílohu");
const QString zobrazitNapoveda =
    QStringLiteral("Připraví přílohu a\u00A0ukáže ji ve správci souborů");
const QString bezObsahu = QStringLiteral("Názvy schůzek, text přepisů ani zvuk se nepřikládají.");
const QString kopirovat = QStringLiteral("Kopírovat adresu");
const QString zkopirovano = QStringLiteral("Adresa zkopírována");
const QString ulozit = QStringLiteral("Uložit přílohu…");
const QString zavrit = QStringLiteral("Zavřít");
const QString zrusit = QStringLiteral("Zrušit");
const QString odeslat = QStringLiteral("Otevřít v\u00A0poště");
const QString pripravuji = QStringLiteral("Připravuji");
// Composed on each call, unlike the constants above, so Znacka::podpora() is not called during
// static initialization.
QString adresaPodpory() {
    return QStringLiteral("Hlášení jde na ") + Znacka::podpora() + u'.';
}
}  // namespace T

QLabel* ikona(const QString& nazev, int velikost, QWidget* rodic) {
    auto* l = new PopisekIkony(rodic);
    l->nastavIkonu(symbol(nazev), velikost);
    l->setAccessibleName(QString());
    return l;
}

// A margin-free column for one section of the form. The layout has to stay a QVBoxLayout:
// prilohy() casts it back to that type to reach addLayout(), which QLayout itself does not have.
QWidget* sloupec(QWidget* rodic, int mezera) {
    auto* w = new QWidget(rodic);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(mezera);
    return w;
}

// The outcome's symbol in its own colours: a green check, or the warning
// triangle.
QPixmap symbolVysledku(bool odeslano, qreal pomer) {
    // The pixmap is allocated in device pixels but painted in logical ones: a symbol of 16 at a
    // ratio of 2 would take 32 × 32 pixels and still be drawn into a 16 × 16 rectangle. The ratio
    // has to be set before the painter opens, and the fill is needed because a new pixmap's
    // content is undefined.
    QPixmap obraz(QSize(Vzhled::symbolVysledku, Vzhled::symbolVysledku) * pomer);
    obraz.setDevicePixelRatio(pomer);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    const QRectF kam(0, 0, Vzhled::symbolVysledku, Vzhled::symbolVysledku);
    if (odeslano) {
        kresliSymbol(p, QStringLiteral("checkmark.circle.fill"), kam, Vzhled::zelena);
    } else {
        kresliSymbol(p, QStringLiteral("exclamationmark.triangle.fill"), kam);
    }
    return obraz;
}

}  // namespace

HlaseniView::HlaseniView(ModelHlaseni& model, QWidget* rodic) : QWidget(rodic), model_(model) {
    setFixedWidth(Vzhled::sirka);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(Vzhled::okraj, Vzhled::okraj, Vzhled::okraj, Vzhled::okraj);
    l->setSpacing(Vzhled::mezera);
    l->addWidget(hlavicka());
    l->addWidget(popis());
    l->addWidget(adresa());
    l->addWidget(prilohy());
    l->addWidget(vysledek());
    bezPosty_ = popisekTextu(ModelHlaseni::textBezPosty(), Vzhled::velikostPopisu, QFont::Normal,
                             true, this);
    bezPosty_->setObjectName(QStringLiteral("bezPosty"));
    bezPosty_->setContentsMargins(Vzhled::odsazeniBezPosty, 0, 0, 0);
    l->addWidget(bezPosty_);
    l->addWidget(paticka());

    // Typing reaches the model through textChanged, and the model's signal may come straight back
    // here. Without the comparison, setPlainText() would then throw the cursor to the start and
    // clear the undo history on each keystroke.
    connect(&model_, &ModelHlaseni::popisZmenen, this, [this] {
        if (editor_->toPlainText() != model_.popis()) {
            editor_->setPlainText(model_.popis());
        }
        obnov();
    });
    // The same guard for the address: setText() would move the cursor to the end while the user
    // edits in the middle.
    connect(&model_, &ModelHlaseni::emailZmenen, this, [this] {
        if (email_->text() != model_.email()) {
            email_->setText(model_.email());
        }
    });
    // The braced list needs all its elements to have one type, so only signals with the same
    // signature can stand in it. One that carries an argument of its own needs a separate
    // connect().
    for (auto signal : {&ModelHlaseni::stavZmenen, &ModelHlaseni::balicekZmenen,
                        &ModelHlaseni::prilohaZmenena, &ModelHlaseni::adresaZkopirovanaZmenena}) {
        connect(&model_, signal, this, &HlaseniView::obnov);
    }
    // The signals report only later changes, so the state the model already has is shown here.
    obnov();
    // Comes after all the sections are built and before the margin below, which subtracts the
    // editor's frame width as this look leaves it.
    pouzijVzhledOvladacu(*this);
    // The description keeps its text as far off its field's edge as a text
    // field does, inside the frame the look gives it.
    editor_->document()->setDocumentMargin(LiMiryOvladacu::okrajPole - editor_->frameWidth());
}

QString HlaseniView::titulekOkna() {
    return T::titulek;
}

// Hidden widgets take no room in the layout, so this height changes when obnov() shows or hides
// the outcome and its note.
QSize HlaseniView::sizeHint() const {
    return {Vzhled::sirka, layout()->totalHeightForWidth(Vzhled::sirka)};
}

QWidget* HlaseniView::hlavicka() {
    QWidget* w = sloupec(this, Vzhled::podTitulkem);
    auto* titulek = popisekTextu(T::titulek, Vzhled::velikostTitulku, QFont::DemiBold, false, w);
    titulek->setObjectName(QStringLiteral("titulek"));
    w->layout()->addWidget(titulek);
    w->layout()->addWidget(
        popisekTextu(T::podtitulek, Vzhled::velikostPodtitulku, QFont::Normal, true, w));
    return w;
}

QWidget* HlaseniView::popis() {
    QWidget* w = sloupec(this, Vzhled::podStitkem);
    w->layout()->addWidget(
        popisekTextu(T::coSeStalo, Vzhled::velikostStitku, QFont::Medium, false, w));
    editor_ = new QPlainTextEdit(w);
    editor_->setObjectName(QStringLiteral("popis"));
    editor_->setFont(LiPismo::pismo(Vzhled::velikostEditoru));
    editor_->setFixedHeight(Vzhled::vyskaEditoru);
    editor_->setAccessibleName(T::coSeStalo);
    // Tab moves on to the next field instead of being written into the description.
    editor_->setTabChangesFocus(true);
    // Filled before textChanged is connected, so the initial text is not written back to the
    // model. The cursor then goes to the end, where the user continues below any text that was
    // passed in.
    editor_->setPlainText(model_.popis());
    editor_->moveCursor(QTextCursor::End);
    connect(editor_, &QPlainTextEdit::textChanged, this,
            [this] { model_.nastavPopis(editor_->toPlainText()); });
    w->layout()->addWidget(editor_);
    return w;
}

QWidget* HlaseniView::adresa() {
    QWidget* w = sloupec(this, Vzhled::podStitkem);
    w->layout()->addWidget(popisekTextu(T::email, Vzhled::velikostStitku, QFont::Medium, false, w));
    email_ = new QLineEdit(model_.email(), w);
    email_->setObjectName(QStringLiteral("email"));
    email_->setPlaceholderText(T::vzorAdresy);
    email_->setAccessibleName(T::email);
    // Listens to textEdited, which only the user's typing emits. A setText() made in answer to the
    // model's signal therefore does not return to the model.
    connect(email_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.nastavEmail(text); });
    w->layout()->addWidget(email_);
    return w;
}

QWidget* HlaseniView::prilohy() {
    QWidget* w = sloupec(this, Vzhled::mezeraPriloh);
    auto* radek = new QHBoxLayout;
    radek->addWidget(popisekTextu(T::coSePrilozi, Vzhled::velikostStitku, QFont::Medium, false, w));
    radek->addStretch(1);
    zobrazit_ = new QPushButton(T::zobrazit, w);
    zobrazit_->setObjectName(QStringLiteral("zobrazit"));
    zobrazit_->setToolTip(T::zobrazitNapoveda);
    zobrazit_->setFont(LiPismo::pismo(Vzhled::velikostStitku));
    // Buttons in a dialog are auto-default unless told otherwise, and with the focus here Return
    // would press this one instead of the dialog's default.
    zobrazit_->setAutoDefault(false);
    connect(zobrazit_, &QPushButton::clicked, &model_, &ModelHlaseni::zobrazPrilohu);
    radek->addWidget(zobrazit_);
    static_cast<QVBoxLayout*>(w->layout())->addLayout(radek);

    auto* box = new QGroupBox(w);
    box->setObjectName(QStringLiteral("prilohy"));
    auto* b = new QVBoxLayout(box);
    b->setContentsMargins(0, 0, 0, 0);
    b->setSpacing(Vzhled::mezeraSeznamuPriloh);
    // One row for each described attachment. The name "pady" stands for a folder, both for the
    // icon here and in velikostRadku(), so the two checks have to change together.
    for (const Hlaseni::PopisPrilohy& priloha : Hlaseni::popisPrilohy()) {
        auto* r = new QHBoxLayout;
        r->setSpacing(Vzhled::mezeraPrilohy);
        auto* symbolRadku =
            ikona(priloha.soubor == QLatin1String("pady") ? QStringLiteral("folder")
                                                          : QStringLiteral("doc.text"),
                  Vzhled::symbolRadku, box);
        symbolRadku->setFixedWidth(Vzhled::sirkaSymbolu);
        symbolRadku->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        r->addWidget(symbolRadku, 0, Qt::AlignTop);
        auto* texty = new QVBoxLayout;
        texty->setSpacing(Vzhled::mezeraRadkuPrilohy);
        auto* nazev = new QHBoxLayout;
        nazev->setSpacing(Vzhled::zaNazvemPrilohy);
        nazev->addWidget(
            popisekTextu(priloha.soubor, Vzhled::velikostStitku, QFont::Medium, false, box));
        // Starts empty, because the size is known only from the package. The label is stored with
        // its row's name, by which obnov() looks the size up.
        auto* velikost = popisekTextu({}, Vzhled::velikostVelikosti, QFont::Normal, true, box);
        velikost->setObjectName(QStringLiteral("velikost-") + priloha.soubor);
        velikost->setWordWrap(false);
        velikosti_.append({priloha.soubor, velikost});
        nazev->addWidget(velikost);
        nazev->addStretch(1);
        texty->addLayout(nazev);
        texty->addWidget(
            popisekTextu(priloha.popis, Vzhled::velikostPopisu, QFont::Normal, true, box));
        r->addLayout(texty, 1);
        b->addLayout(r);
    }
    w->layout()->addWidget(box);

    auto* zamek = new QHBoxLayout;
    zamek->setSpacing(Vzhled::zaZamkem);
    zamek->addWidget(ikona(QStringLiteral("lock"), Vzhled::symbolRadku, w));
    zamek->addWidget(popisekTextu(T::bezObsahu, Vzhled::velikostPopisu, QFont::Normal, true, w), 1);
    static_cast<QVBoxLayout*>(w->layout())->addLayout(zamek);
    return w;
}

// Symbol and text share one parent, so obnov() hides or shows the whole outcome with a single
// call.
QWidget* HlaseniView::vysledek() {
    vysledek_ = new QWidget(this);
    auto* l = new QHBoxLayout(vysledek_);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(Vzhled::zaSymbolemVysledku);
    symbolVysledku_ = new QLabel(vysledek_);
    symbolVysledku_->setAccessibleName(QString());
    l->addWidget(symbolVysledku_, 0, Qt::AlignTop);
    textVysledku_ = popisekTextu({}, Vzhled::velikostStitku, QFont::Normal, false, vysledek_);
    textVysledku_->setObjectName(QStringLiteral("stav"));
    l->addWidget(textVysledku_, 1);
    return vysledek_;
}

QWidget* HlaseniView::paticka() {
    auto* w = new QWidget(this);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    adresaPodpory_ =
        popisekTextu(T::adresaPodpory(), Vzhled::velikostPopisu, QFont::Normal, true, w);
    adresaPodpory_->setObjectName(QStringLiteral("adresa"));
    adresaPodpory_->setWordWrap(false);
    l->addWidget(adresaPodpory_);
    l->addStretch(1);
    // Each button calls a model method without arguments. The order of the calls below is also the
    // order from left to right.
    const auto tlacitko = [&](const QString& text, const char* nazev,
                              void (ModelHlaseni::*akce)()) {
        auto* t = new QPushButton(text, w);
        t->setObjectName(QLatin1String(nazev));
        connect(t, &QPushButton::clicked, &model_, akce);
        l->addWidget(t);
        return t;
    };
    kopirovat_ = tlacitko(T::kopirovat, "kopirovat", &ModelHlaseni::kopirujAdresu);
    ulozit_ = tlacitko(T::ulozit, "ulozit", &ModelHlaseni::ulozPrilohu);
    zavrit_ = tlacitko(T::zavrit, "zavrit", &ModelHlaseni::zavri);
    zrusit_ = tlacitko(T::zrusit, "zrusit", &ModelHlaseni::zrus);
    odeslat_ = tlacitko(T::odeslat, "odeslat", &ModelHlaseni::odesli);
    // These three never take Return over when focused. The closing and sending buttons are left
    // out, as obnov() makes one or the other the default.
    for (QPushButton* t : {kopirovat_, ulozit_, zrusit_}) {
        t->setAutoDefault(false);
    }
    return w;
}

// Safe to repeat at any time, as it only reads the model. The form has two faces: after sending it
// offers copying the address, saving the attachment and closing; in every other state, an error
// included, it keeps the address, Cancel and the send button, so the user can try again.
void HlaseniView::obnov() {
    const ModelHlaseni::Stav& stav = model_.stav();
    const bool odeslano = std::holds_alternative<ModelHlaseni::Odeslano>(stav);
    const bool chyba = std::holds_alternative<ModelHlaseni::Chyba>(stav);

    vysledek_->setVisible(odeslano || chyba);
    bezPosty_->setVisible(odeslano);
    if (odeslano || chyba) {
        // The enclosing condition leaves just two alternatives, so the std::get() chosen here
        // cannot throw.
        textVysledku_->setText(odeslano ? std::get<ModelHlaseni::Odeslano>(stav).zprava
                                        : std::get<ModelHlaseni::Chyba>(stav).zprava);
        // At least twice the density: the window may be shown on such a
        // screen or rendered at it.
        symbolVysledku_->setPixmap(
            symbolVysledku(odeslano, std::max<qreal>(2.0, devicePixelRatioF())));
    }

    adresaPodpory_->setVisible(!odeslano);
    kopirovat_->setVisible(odeslano);
    kopirovat_->setText(model_.adresaZkopirovana() ? T::zkopirovano : T::kopirovat);
    ulozit_->setVisible(odeslano);
    ulozit_->setEnabled(model_.priloha().has_value() || model_.nahled());
    zavrit_->setVisible(odeslano);
    zavrit_->setDefault(odeslano);
    zrusit_->setVisible(!odeslano);
    odeslat_->setVisible(!odeslano);
    // A disabled default button keeps the default's frame and reads as one
    // to press: it is the default only while it can be pressed.
    odeslat_->setDefault(!odeslano && model_.jdeOdeslat());
    odeslat_->setText(model_.pripravuje() ? T::pripravuji : T::odeslat);
    odeslat_->setEnabled(model_.jdeOdeslat());
    zobrazit_->setEnabled(!model_.pripravuje());

    // A size of zero and no size differ: an empty file in the package still shows its size, while
    // a row with nothing in the package hides its label.
    for (const auto& [soubor, popisek] : std::as_const(velikosti_)) {
        const auto bajtu = velikostRadku(soubor, model_.balicek());
        popisek->setText(bajtu ? velikost(*bajtu) : QString());
        popisek->setVisible(bajtu.has_value());
    }
}

QString HlaseniView::velikost(qint64 bajtu) {
    return Format::velikost(bajtu);
}

// The sum stays empty until the first match, which tells "nothing written" from "zero bytes". With
// pady/a of 300 bytes and pady/b of 200, the row "pady" gives 500; any other row counts only
// entries with exactly its name.
std::optional<qint64> HlaseniView::velikostRadku(const QString& soubor,
                                                 const QList<Hlaseni::Polozka>& balicek) {
    const bool slozka = soubor == QLatin1String("pady");
    std::optional<qint64> soucet;
    for (const Hlaseni::Polozka& p : balicek) {
        // The slash keeps a file whose name merely begins with "pady" out of the folder's sum.
        if (slozka ? p.soubor.startsWith(QStringLiteral("pady/")) : p.soubor == soubor) {
            soucet = soucet.value_or(0) + p.velikost;
        }
    }
    return soucet;
}

}  // namespace kvelo
