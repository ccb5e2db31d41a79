/*
 * Shows the head of a transcript's detail: the title, description, project, date, length, source
 * and speakers. nastav() stores a copy of the transcript and refreshes every part from it; the
 * edits made here are then sent to the library with that copy. The title is a label that swaps
 * places with a line edit, and one flag tells whether an edit is open, so that Return, Escape and
 * losing the focus end it just once. Project and speaker chips share one button class, which opens
 * a menu for the former and a rename window for the latter.
 */
#include "ui/library/KNHlavicka.h"

#include "app/knihovna/KnihovnaModel.h"
#include "core/Format.h"
#include "ui/library/KNBezZlomu.h"
#include "ui/library/KNMeta.h"
#include "ui/library/KNTexty.h"
#include "ui/library/KNTok.h"
#include "ui/spolecne/LiStylOvladacu.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvelo {

namespace {

// A chip of the header: a dot, a name and, for the project, a chevron, on a
// capsule in the chip's colour.
class KNCip final : public QToolButton {
public:
    enum class Druh { projekt, mluvci };

    KNCip(Druh druh, const QString& text, QWidget* rodic) : QToolButton(rodic), druh_(druh) {
        setText(text);
        setFont(LiPismo::na(font(),
                            druh_ == Druh::projekt ? KNPismo::cipProjektu : KNPismo::cipMluvciho));
        setCursor(Qt::PointingHandCursor);
        setAutoRaise(true);
        // Matters for the project chip, whose menu opens at the press. A speaker chip has no menu,
        // so it emits clicked() as usual.
        setPopupMode(QToolButton::InstantPopup);
    }

    // The project's colour, or the speaker's pair resolved at painting.
    QColor pevna;
    std::optional<KNHlas> hlas;

    QSize sizeHint() const override {
        // The sums are, from the left, padding, dot, gap, text, gap, chevron and padding, or the
        // same without the chevron for a speaker. A project name 50 wide gives 94, a speaker's
        // gives 80. paintEvent() places the parts with the same numbers, so change both together.
        const int textu = fontMetrics().horizontalAdvance(text());
        if (druh_ == Druh::projekt) {
            return {8 + 8 + 6 + textu + 6 + 8 + 8, fontMetrics().height() + 6};
        }
        return {9 + 7 + 5 + textu + 9, fontMetrics().height() + 7};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter malir(this);
        malir.setRenderHint(QPainter::Antialiasing);
        // Half a pixel is taken off each side so the smoothed edge is not cut by the widget's
        // border.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double oblouk = r.height() / 2;
        // A voice takes precedence over the fixed colour. It is resolved against the palette at
        // each paint, so a chip follows a change between light and dark.
        const QColor barva = hlas ? hlas->barvaPro(palette()) : pevna;
        QColor vypln = druh_ == Druh::projekt ? palette().color(QPalette::WindowText) : barva;
        vypln.setAlphaF(druh_ == Druh::projekt ? 0.06F : 0.12F);
        // Under the pointer the fill gets stronger: 0.06 becomes 0.108 for a project and 0.12
        // becomes 0.216 for a speaker.
        if (underMouse()) {
            vypln.setAlphaF(vypln.alphaF() * 1.8F);
        }
        malir.setPen(Qt::NoPen);
        malir.setBrush(vypln);
        malir.drawRoundedRect(r, oblouk, oblouk);
        if (druh_ == Druh::mluvci) {
            QColor okraj = barva;
            okraj.setAlphaF(0.28F);
            malir.setPen(QPen(okraj, 0.5));
            malir.setBrush(Qt::NoBrush);
            // The outline is 0.5 wide, so moving it in by half of that keeps it within the filled
            // capsule.
            malir.drawRoundedRect(r.adjusted(0.25, 0.25, -0.25, -0.25), oblouk, oblouk);
        }
        const int tecka = druh_ == Druh::projekt ? 8 : 7;
        const double x = druh_ == Druh::projekt ? 8 : 9;
        malir.setPen(Qt::NoPen);
        malir.setBrush(barva);
        malir.drawEllipse(QRectF(x, (height() - tecka) / 2.0, tecka, tecka));
        malir.setPen(palette().color(QPalette::WindowText));
        malir.setFont(font());
        // The text starts at 8 + 8 + 6 = 22 in a project chip and at 9 + 7 + 5 = 21 in a
        // speaker's, as sizeHint() counts it.
        const double tx = x + tecka + (druh_ == Druh::projekt ? 6 : 5);
        malir.drawText(QRectF(tx, 0, width() - tx, height()), Qt::AlignLeft | Qt::AlignVCenter,
                       text());
        if (druh_ == Druh::projekt) {
            kresliNahradu(malir, QStringLiteral("chevron.down"),
                          QRectF(width() - 8 - 8, (height() - 8) / 2.0, 8, 8),
                          palette().color(QPalette::PlaceholderText));
        }
        QStyleOption volba;
        volba.initFrom(this);
        kresliFokusKlavesnice(malir, volba, r, oblouk);
    }

private:
    Druh druh_;
};

}  // namespace

// --- The header

KNHlavicka::KNHlavicka(KnihovnaModel& knihovna, QWidget* rodic)
    : QWidget(rodic), knihovna_(knihovna) {
    auto* sloupec = new QVBoxLayout(this);
    sloupec->setContentsMargins(0, 0, 0, 0);
    sloupec->setSpacing(KNMiry::mezeraHlavicky);

    auto* nahore = new QVBoxLayout;
    nahore->setSpacing(KNMiry::mezeraNadpisu);
    titulek_ = popisekTextu({}, this);
    titulek_->setFont(LiPismo::pismo(KNPismo::nadpis));
    titulek_->setWordWrap(true);
    titulek_->setCursor(Qt::PointingHandCursor);
    titulek_->setToolTip(QStringLiteral("Klikni a\u00A0přejmenuj"));
    titulek_->setAccessibleDescription(QStringLiteral("Přejmenovat přepis"));
    titulek_->setTextInteractionFlags(Qt::NoTextInteraction);
    titulek_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A label has no click signal; eventFilter() catches the mouse release and opens the edit.
    titulek_->installEventFilter(this);
    nahore->addWidget(titulek_);
    poleNazvu_ = new QLineEdit(this);
    poleNazvu_->setFont(LiPismo::pismo(KNPismo::nadpis));
    poleNazvu_->setFrame(false);
    poleNazvu_->setPlaceholderText(QStringLiteral("Název přepisu"));
    poleNazvu_->setAccessibleName(QStringLiteral("Název přepisu"));
    poleNazvu_->hide();
    // The filter sees Escape and the loss of focus, for which a line edit has no matching signals
    // to cancel and to save.
    poleNazvu_->installEventFilter(this);
    connect(poleNazvu_, &QLineEdit::returnPressed, this, &KNHlavicka::ulozNazev);
    nahore->addWidget(poleNazvu_);
    popis_ = popisekTextu({}, this);
    popis_->setFont(LiPismo::na(font(), KNPismo::text));
    popis_->setForegroundRole(QPalette::PlaceholderText);
    popis_->setWordWrap(true);
    popis_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    nahore->addWidget(popis_);
    sloupec->addLayout(nahore);

    auto* meta = new QWidget(this);
    metaRadek_ = new KNTok(16, 8, meta);
    projekt_ = new KNCip(KNCip::Druh::projekt, QString(), meta);
    projekt_->setToolTip(QStringLiteral("Přesunout do projektu"));
    projekt_->setMenu(new QMenu(projekt_));
    // The menu is filled each time it is about to open, so it lists the projects as they are at
    // that moment.
    connect(projekt_->menu(), &QMenu::aboutToShow, this, &KNHlavicka::postavMenuProjektu);
    metaRadek_->addWidget(projekt_);
    datum_ = new KNMeta(QString(), QStringLiteral("calendar"), meta);
    delka_ = new KNMeta(QString(), QStringLiteral("clock"), meta);
    metaRadek_->addWidget(datum_);
    metaRadek_->addWidget(delka_);
    sloupec->addWidget(meta);

    mluvciRadek_ = new QWidget(this);
    auto* mluvci = new QHBoxLayout(mluvciRadek_);
    mluvci->setContentsMargins(0, 0, 0, 0);
    mluvci->setSpacing(KNMiry::mezeraMluvcich);
    auto* nazev = popisekTextu(QStringLiteral("Mluvčí"), mluvciRadek_);
    nazev->setFont(LiPismo::na(font(), KNPismo::popis));
    nazev->setForegroundRole(QPalette::PlaceholderText);
    mluvci->addWidget(nazev);
    mluvci->addSpacing(KNMiry::zaNazvemMluvcich);
    // This stretch must stay the last item: postavMluvci() inserts the chips just before it, which
    // keeps them at the left.
    mluvci->addStretch();
    sloupec->addWidget(mluvciRadek_);
}

QStringList KNHlavicka::mluvci(const Prepis& prepis, const QList<Odstavec>& odstavce) {
    // The transcript's own list comes first and sets the order; speakers found only in the
    // paragraphs follow as they appear. Blank names and repeats are dropped, so a list of A, B and
    // paragraphs by B, nobody and C give A, B, C.
    QStringList vsichni = prepis.mluvci;
    for (const Odstavec& o : odstavce) {
        vsichni.append(o.mluvci);
    }
    QStringList vysledek;
    for (const QString& m : vsichni) {
        if (!m.isEmpty() && !vysledek.contains(m)) {
            vysledek.append(m);
        }
    }
    return vysledek;
}

std::pair<QString, QString> KNHlavicka::zdroj(const Prepis& p) {
    // The order of the checks decides: a known source wins over the application's name, except
    // that an import shows the application if it has one. Any other source shows the application,
    // and the computer when there is none.
    if (p.zdroj == QStringLiteral("iphone")) {
        return {QStringLiteral("iPhone"), QStringLiteral("iphone")};
    }
    if (p.zdroj == QStringLiteral("diktafon")) {
        return {QStringLiteral("Diktafon"), QStringLiteral("mic")};
    }
    if (p.zdroj == QStringLiteral("import")) {
        return {p.aplikace.value_or(QStringLiteral("Import")),
                QStringLiteral("square.and.arrow.down")};
    }
    if (p.aplikace) {
        return {*p.aplikace, QStringLiteral("video")};
    }
    return {KNTexty::zdrojPocitac, QStringLiteral("laptopcomputer")};
}

QString KNHlavicka::textDatumu(const Prepis& prepis) {
    return knBezZlomu(Format::datumCesky(prepis.datum));
}

QString KNHlavicka::textDelky(const Prepis& prepis) {
    return knDelkaBezZlomu(prepis.delka);
}

void KNHlavicka::nastav(const Prepis& prepis, const QHash<QString, KNHlas>& hlasy,
                        const QList<Odstavec>& odstavce) {
    // Kept as a copy, since the menu and the rename actions need the transcript long after this
    // call returns.
    prepis_ = prepis;
    titulek_->setText(prepis.nazev);
    popis_->setText(prepis.popis.value_or(QString()));
    popis_->setVisible(prepis.popis && !prepis.popis->isEmpty());

    projekt_->setText(prepis.projekt);
    projekt_->setAccessibleName(QStringLiteral("Projekt ") + prepis.projekt);
    const auto projekt = knihovna_.projekt(prepis.projekt);
    // The cast holds because the constructor makes this button as a KNCip. A project the library
    // does not know gets the colour of an empty string, the same as the unassigned entry in the
    // menu.
    static_cast<KNCip*>(projekt_)->pevna = knBarvaZHex(projekt ? projekt->barva : QString());
    projekt_->updateGeometry();
    projekt_->update();

    // The meta items are made anew: their texts fix their sizes.
    delete datum_;
    delete delka_;
    delete zdroj_;
    // The project chip is the one item of the row that is kept, so its parent is where the new
    // items belong, and they line up after it.
    QWidget* meta = projekt_->parentWidget();
    datum_ = new KNMeta(textDatumu(prepis), QStringLiteral("calendar"), meta);
    delka_ = new KNMeta(textDelky(prepis), QStringLiteral("clock"), meta);
    const auto [text, ikona] = zdroj(prepis);
    zdroj_ = new KNMeta(knBezZlomu(text), ikona, meta);
    for (KNMeta* m : {datum_, delka_, zdroj_}) {
        metaRadek_->addWidget(m);
        // A child added to a parent that is already visible stays hidden until it is shown.
        m->show();
    }
    postavMluvci(hlasy, mluvci(prepis, odstavce));
    updateGeometry();
}

void KNHlavicka::postavMluvci(const QHash<QString, KNHlas>& hlasy, const QStringList& jmena) {
    // All chips are made anew for each transcript, so a pointer obtained from cip() does not
    // outlive the next nastav().
    qDeleteAll(cipy_);
    cipy_.clear();
    auto* radek = static_cast<QHBoxLayout*>(mluvciRadek_->layout());
    for (const QString& jmeno : jmena) {
        auto* c = new KNCip(KNCip::Druh::mluvci, jmeno, mluvciRadek_);
        // A speaker without an assigned voice is drawn in the neutral one.
        c->hlas = hlasy.value(jmeno, KNHlas::neutralni);
        c->setToolTip(QStringLiteral("Přejmenovat mluvčího"));
        c->setAccessibleName(QStringLiteral("Mluvčí ") + jmeno);
        c->setAccessibleDescription(QStringLiteral("Přejmenovat"));
        // The name is captured by value, because the loop's variable is gone by the time of a
        // click.
        connect(c, &QToolButton::clicked, this, [this, jmeno] { prejmenovatMluvciho(jmeno); });
        // The row starts with the label, the spacing and the stretch, so the first chip goes in at
        // index 2, the second at 3, each before the stretch.
        radek->insertWidget(radek->count() - 1, c);
        cipy_.append(c);
    }
    mluvciRadek_->setVisible(!jmena.isEmpty());
}

void KNHlavicka::postavMenuProjektu() {
    QMenu* menu = projekt_->menu();
    menu->clear();
    auto* skupina = new QActionGroup(menu);
    const auto polozka = [&](const QString& nazev, const QColor& barva, const QString& klic) {
        QAction* a =
            menu->addAction(QIcon(QPixmap::fromImage(knTecka(barva, klic))), textOvladace(nazev));
        a->setCheckable(true);
        // Compares the raw name, not the action's text, which has been through textOvladace(). The
        // group keeps one entry checked at a time.
        a->setChecked(nazev == prepis_.projekt);
        skupina->addAction(a);
        connect(a, &QAction::triggered, this, [this, nazev] { knihovna_.presun(prepis_, nazev); });
    };
    for (const Projekt& p : knihovna_.projekty()) {
        polozka(p.nazev, knBarvaZHex(p.barva), p.barva);
    }
    // The choice of no project is not in the library's list, so it is added by hand as the last
    // entry.
    polozka(Projekt::nezarazeno, knBarvaZHex(QString()), QStringLiteral("sedy"));
}

QList<KNMeta*> KNHlavicka::meta() const {
    // These widgets are replaced by each nastav(), so callers must not keep the pointers.
    return {datum_, delka_, zdroj_};
}

QStringList KNHlavicka::cipy() const {
    QStringList jmena;
    for (const QToolButton* c : cipy_) {
        jmena.append(c->text());
    }
    return jmena;
}

// Finds a chip by its exact text, or gives null when no such speaker is shown.
QToolButton* KNHlavicka::cip(const QString& jmeno) const {
    for (QToolButton* c : cipy_) {
        if (c->text() == jmeno) {
            return c;
        }
    }
    return nullptr;
}

// --- Title

void KNHlavicka::upravNazev() {
    // The edit starts from the stored name, not from what the field held after an earlier,
    // cancelled edit.
    upravujeNazev_ = true;
    poleNazvu_->setText(prepis_.nazev);
    titulek_->hide();
    poleNazvu_->show();
    // The field takes the focus once it is shown.
    QTimer::singleShot(0, poleNazvu_, [pole = poleNazvu_] {
        // The field is also the timer's context, so nothing runs if it is destroyed first. With
        // all text selected, typing replaces the old name.
        pole->setFocus(Qt::MouseFocusReason);
        pole->selectAll();
    });
}

void KNHlavicka::ulozNazev() {
    if (!upravujeNazev_) {
        return;
    }
    // Cleared before the field is hidden: hiding takes its focus away, and the focus loss would
    // otherwise save a second time through eventFilter().
    upravujeNazev_ = false;
    const QString nazev = poleNazvu_->text().trimmed();
    poleNazvu_->hide();
    titulek_->show();
    // An empty or unchanged name counts as no edit; the label still holds the old title.
    if (nazev.isEmpty() || nazev == prepis_.nazev) {
        return;
    }
    // The new title shows at once, ahead of the library's own refresh.
    titulek_->setText(nazev);
    knihovna_.prejmenuj(prepis_, nazev);
}

void KNHlavicka::zrusNazev() {
    // The flag goes first here too, or hiding the field would lose the focus and save the text
    // being cancelled.
    upravujeNazev_ = false;
    poleNazvu_->hide();
    titulek_->show();
}

// --- Speakers

void KNHlavicka::prejmenovatMluvciho(const QString& jmeno) {
    // Only one rename window is open at a time.
    if (okenko_ != nullptr) {
        okenko_->close();
    }
    QToolButton* c = cip(jmeno);
    okenko_ = new KNPrejmenovatMluvciho(jmeno, this);
    connect(okenko_, &KNPrejmenovatMluvciho::potvrzeno, this, [this, jmeno](const QString& nove) {
        knihovna_.prejmenujMluvciho(prepis_, jmeno, nove);
    });
    okenko_->adjustSize();
    // The window opens 4 pixels below the speaker's chip, or at the header's top left corner if
    // the chip is not found.
    const QPoint misto =
        c != nullptr ? c->mapToGlobal(QPoint(0, c->height() + 4)) : mapToGlobal(QPoint(0, 0));
    okenko_->move(misto);
    okenko_->show();
    okenko_->pole()->setFocus();
    okenko_->pole()->selectAll();
}

bool KNHlavicka::eventFilter(QObject* objekt, QEvent* udalost) {
    if (objekt == titulek_ && udalost->type() == QEvent::MouseButtonRelease) {
        upravNazev();
        return true;
    }
    if (objekt == poleNazvu_) {
        // Escape is consumed here, so it cancels just the title edit and does not reach the
        // widgets around the header.
        if (udalost->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(udalost)->key() == Qt::Key_Escape) {
            zrusNazev();
            return true;
        }
        // Leaving the field saves, whichever way the focus went. The event is passed on
        // afterwards, because the line edit has its own work to do when it loses the focus.
        if (udalost->type() == QEvent::FocusOut && upravujeNazev_) {
            ulozNazev();
        }
    }
    return QWidget::eventFilter(objekt, udalost);
}

}  // namespace kvelo
