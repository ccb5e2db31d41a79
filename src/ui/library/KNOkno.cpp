#include "ui/library/KNDetailSloupec.h"
#include "ui/library/KNKnihovnaView.h"
#include "ui/library/KNPostranniPanel.h"
#include "ui/library/KNSeznam.h"
#include "ui/library/KnihovnaOkno.h"

#include "ui/library/KNCteni.h"
#include "ui/library/KNHlavicka.h"

#include "app/OknaAplikace.h"
#include "app/ZverejnenyStav.h"
#include "app/knihovna/KnihovnaModel.h"
#include "brand/Znacka.h"
#include "core/Format.h"
#include "core/Nastaveni.h"
#include "core/PravidlaVlaken.h"
#include "platform/plocha/Dialogy.h"
#include "ui/library/KNMezernik.h"
#include "ui/library/KNNastrojeDetailu.h"
#include "ui/library/KNNeniObsah.h"
#include "ui/library/KNOdlozenyPrepis.h"
#include "ui/library/KNPrazdnaKnihovna.h"
#include "ui/library/KNRozlozeni.h"
#include "ui/library/KNTexty.h"
#include "ui/library/KNVzhled.h"
#include "ui/spolecne/LiStylOvladacu.h"
#include "ui/spolecne/LiTlacitka.h"
#include "ui/spolecne/PopisekIkony.h"
#include "ui/spolecne/ProstyText.h"
#include "ui/spolecne/Symboly.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace kvelo {

namespace {

const QChar nbsp(0x00A0);

QLabel* popisek(const QString& text, LiStylPisma styl, QWidget* rodic) {
    auto* l = popisekTextu(text, rodic);
    l->setFont(LiPismo::na(l->font(), styl));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QLabel* obrazek(const QString& symbolu, int velikost, QWidget* rodic) {
    auto* l = new PopisekIkony(rodic);
    l->nastavIkonu(symbol(symbolu), velikost);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QStringList textyPopisku(const QWidget* w) {
    QStringList texty;
    for (const QObject* o : w->findChildren<QObject*>()) {
        if (const auto* l = qobject_cast<const QLabel*>(o); l && !l->text().isEmpty()) {
            texty.append(l->text());
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(o)) {
            texty.append(b->text());
        }
    }
    return texty;
}

}  // namespace

QString knTitulek(const std::optional<KNSekce>& sekce) {
    if (!sekce) {
        return QStringLiteral("Přepisy");
    }
    switch (sekce->druh) {
        case KNSekce::Druh::vsechny:
            return QStringLiteral("Všechny přepisy");
        case KNSekce::Druh::nezarazene:
            return Projekt::nezarazeno;
        case KNSekce::Druh::tyden:
            return QStringLiteral("Posledních 7\u00A0dní");
        case KNSekce::Druh::zpracovava:
            return QStringLiteral("Zpracování");
        case KNSekce::Druh::projekt:
            return sekce->projekt;
    }
    return QStringLiteral("Přepisy");
}

QString knPodtitulek(const std::optional<KNSekce>& sekce, qsizetype zpracovavanych,
                     qsizetype viditelnych) {
    if (sekce && sekce->druh == KNSekce::Druh::zpracovava) {
        return KnihovnaModel::sklon(zpracovavanych, QStringLiteral("nahrávka"),
                                    QStringLiteral("nahrávky"), QStringLiteral("nahrávek"));
    }
    return KnihovnaModel::sklon(viditelnych, QStringLiteral("přepis"), QStringLiteral("přepisy"),
                                QStringLiteral("přepisů"));
}

// --- The detail column

KNDetailSloupec::KNDetailSloupec(KnihovnaModel& knihovna, QUndoStack* undo, KNAplikace aplikace,
                                 QWidget* rodic)
    : QStackedWidget(rodic), knihovna_(knihovna), undo_(undo), aplikace_(std::move(aplikace)) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);

    prazdna_ = new KNPrazdnaKnihovna(
        [this] {
            if (aplikace_.prepniNahravani) {
                aplikace_.prepniNahravani();
            }
        },
        [this] { knihovna_.importuj(std::nullopt); }, this);
    vyber_ = new KNNeniObsah(
        QStringLiteral("text.alignleft"), QStringLiteral("Vyber přepis"),
        QStringLiteral("Přepis se otevře tady. Hledat můžeš v\u00A0názvu, popisu i\u00A0"
                       "celém textu."),
        this);

    vice_ = new QWidget(this);
    {
        auto* l = new QVBoxLayout(vice_);
        l->setContentsMargins(KNMiry::okrajVyberu, KNMiry::okrajVyberu, KNMiry::okrajVyberu,
                              KNMiry::okrajVyberu);
        l->setSpacing(KNMiry::mezeraVyberu);
        l->addStretch();
        l->addWidget(obrazek(QStringLiteral("square.stack"), KNMiry::symbolVyberu, vice_));
        viceNadpis_ = popisek(QString(), KNPismo::prazdno, vice_);
        l->addWidget(viceNadpis_);
        viceDelka_ = new KNMeta(QString(), QStringLiteral("clock"), vice_);
        l->addWidget(viceDelka_, 0, Qt::AlignHCenter);
        // The shared look's buttons, the deletion in the discard style.
        const LiStyl styl = LiStyl::vedlejsi(KNMiry::tlacitkoVyberu, KNPismo::text.px);
        // The same menu of projects as a single transcript's, its colour
        // dots and "Nezařazeno" apart, built when it opens so that it lists
        // the projects as they are then.
        auto* presunout = new LiTlacitko(styl, QStringLiteral("Přesunout do projektu"), vice_);
        auto* projekty = new QMenu(presunout);
        connect(presunout, &QAbstractButton::clicked, this, [this, presunout, projekty] {
            projekty->clear();
            knMenuProjektu(projekty, knihovna_,
                           [this](const QString& n) { knihovna_.presun(knihovna_.vyber(), n); });
            projekty->popup(presunout->mapToGlobal(QPoint(0, presunout->height())));
        });
        auto* kopirovat = new LiTlacitko(styl, QStringLiteral("Kopírovat text"), vice_);
        connect(kopirovat, &QAbstractButton::clicked, this,
                [this] { knihovna_.kopirujText(knihovna_.vybrane()); });
        auto* sdilet = new LiTlacitko(styl, QStringLiteral("Sdílet…"), vice_);
        connect(sdilet, &QAbstractButton::clicked, this,
                [this] { knihovna_.sdilej(knihovna_.vybrane()); });
        auto* smazat = new LiTlacitko(LiStyl::zahodit(), QStringLiteral("Smazat…"), vice_);
        connect(smazat, &QAbstractButton::clicked, this, [this] {
            const QSet<QString> ids = knihovna_.vyber();
            const auto pocet = knihovna_.vybrane().size();
            const auto volba = knihovna_.dialogy().potvrzeni(
                QStringLiteral("Smazat ") +
                    KnihovnaModel::sklon(pocet, QStringLiteral("přepis"), QStringLiteral("přepisy"),
                                         QStringLiteral("přepisů")) +
                    QLatin1Char('?'),
                QStringLiteral("Přepisy i\u00A0nahrávky se přesunou do Koše."),
                {QStringLiteral("Smazat")}, true);
            if (volba == 0) {
                knihovna_.smaz(ids, undo_);
            }
        });
        // Moving and deleting on rows of their own keep the column narrow
        // enough for the window to fit half of a small screen.
        const auto naRadek = [l](std::initializer_list<QWidget*> tlacitka) {
            auto* radek = new QHBoxLayout;
            radek->setSpacing(KNMiry::mezeraPolozek);
            radek->addStretch();
            for (QWidget* t : tlacitka) {
                radek->addWidget(t);
            }
            radek->addStretch();
            l->addLayout(radek);
        };
        l->addSpacing(KNMiry::predAkcemiVyberu);
        naRadek({presunout});
        naRadek({kopirovat, sdilet});
        naRadek({smazat});
        l->addStretch();
    }

    for (QWidget* w : {static_cast<QWidget*>(prazdna_), vyber_, vice_}) {
        addWidget(w);
    }
    // Each new detail gets its editor and its commands.
    connect(this, &KNDetailSloupec::detailVytvoren, this,
            [this](KNDetailPrepisu* d) { knVybavDetail(*d, aplikace_); });
    connect(&knihovna_, &KnihovnaModel::vyberChanged, this, &KNDetailSloupec::obnov);
    connect(&knihovna_, &KnihovnaModel::prepisyChanged, this, &KNDetailSloupec::obnov);
    obnov();
}

void KNDetailSloupec::nastavBezServeru(bool bezServeru) {
    prazdna_->nastavBezServeru(bezServeru);
}

void KNDetailSloupec::obnov() {
    const QSet<QString>& vyber = knihovna_.vyber();
    // The detail's transcript alone is selected: by its key, or by its
    // file where that was its key before the other files of its id went.
    const bool vybranDetail = detail_ != nullptr && vyber.size() == 1 &&
                              (*vyber.begin() == knihovna_.klic(detail_->prepis()) ||
                               *vyber.begin() == detail_->prepis().url);
    // An edit stays while its file is gone: saving offers to write the
    // transcript anew.
    if (vybranDetail && detail_->upravuje() && !knihovna_.podleKlice(*vyber.begin())) {
        ukaz(detail_);
        return;
    }
    if (knihovna_.prepisy().isEmpty()) {
        ukaz(prazdna_);
        return;
    }
    // The detail belongs to one transcript: another selection asks it
    // whether it may go (an unsaved edit), then drops it with its state.
    if (detail_ != nullptr && !vybranDetail) {
        // After a save the selection that asked is made again.
        if (!detail_->smiOdejit([this, cil = vyber] { knihovna_.nastavVyber(cil); })) {
            knihovna_.nastavVyber({knihovna_.klic(detail_->prepis())});
            return;
        }
        removeWidget(detail_);
        delete detail_;
    }
    if (vyber.size() == 1) {
        if (const auto p = knihovna_.podleKlice(*vyber.begin())) {
            if (p->odlozeny) {
                // A fresh view, with its own first request, for another file.
                if (!odlozeny_ || odlozeny_->soubor() != p->url) {
                    zahodOdlozeny();
                    odlozeny_ = new KNOdlozenyPrepis(*p, *vyber.begin(), knihovna_, this);
                    addWidget(odlozeny_);
                }
                ukaz(odlozeny_);
                return;
            }
            if (detail_ == nullptr) {
                detail_ = new KNDetailPrepisu(*p, knihovna_, undo_, this);
                connect(detail_->cteni(), &KNCteni::nahlasitProblem, this,
                        [this](const QString& popis) {
                            if (aplikace_.nahlasProblem) {
                                aplikace_.nahlasProblem(popis);
                            }
                        });
                addWidget(detail_);
                emit detailVytvoren(detail_);
            } else {
                detail_->nastavPrepis(*p);
            }
            ukaz(detail_);
            return;
        }
    }
    if (vyber.size() < 2) {
        ukaz(vyber_);
        return;
    }
    const QList<Prepis> prepisy = knihovna_.vybrane();
    double delka = 0;
    for (const Prepis& p : prepisy) {
        delka += p.delka;
    }
    viceNadpis_->setText(KnihovnaModel::sklon(prepisy.size(), QStringLiteral("přepis vybrán"),
                                              QStringLiteral("přepisy vybrány"),
                                              QStringLiteral("přepisů vybráno")));
    viceDelka_->nastavText(Format::delka(delka).replace(QLatin1Char(' '), nbsp));
    ukaz(vice_);
}

// Shows the view; the waiting view of a transcript not downloaded lives
// only while it shows.
void KNDetailSloupec::ukaz(QWidget* pohled) {
    setCurrentWidget(pohled);
    if (pohled != odlozeny_) {
        zahodOdlozeny();
    }
}

void KNDetailSloupec::zahodOdlozeny() {
    if (odlozeny_) {
        removeWidget(odlozeny_);
        // Later: the view may be the one that read the library now.
        odlozeny_->deleteLater();
        odlozeny_ = nullptr;
    }
}

QStringList KNDetailSloupec::texty() const {
    return textyPopisku(currentWidget());
}

// --- The root view

KNKnihovnaView::KNKnihovnaView(KnihovnaModel& knihovna, KNAplikace aplikace,
                               KNNepovedene::Nacteni nepovedene, QWidget* rodic)
    : QWidget(rodic),
      knihovna_(knihovna),
      aplikace_(std::move(aplikace)),
      undo_(new QUndoStack(this)),
      hledani_(knihovna.noveHledani()),
      nepovedene_(knihovna.noveNepovedene(std::move(nepovedene))) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    sloupce_ = new QSplitter(Qt::Horizontal, this);
    sloupce_->setChildrenCollapsible(false);
    panel_ = new KNPostranniPanel(knihovna_, aplikace_, sloupce_);
    // Half of a 1366 px screen (683 px) holds the three columns at their
    // narrowest.
    panel_->setMinimumWidth(KNMiry::panelNejmene);
    panel_->setMaximumWidth(KNMiry::panelNejvice);
    seznam_ = new KNSeznam(knihovna_, *hledani_, undo_, aplikace_, sloupce_);
    seznam_->setMinimumWidth(KNMiry::seznamNejmene);
    seznam_->setMaximumWidth(KNMiry::seznamNejvice);
    detail_ = new KNDetailSloupec(knihovna_, undo_, aplikace_, sloupce_);
    sloupce_->addWidget(panel_);
    sloupce_->addWidget(seznam_);
    sloupce_->addWidget(detail_);
    sloupce_->setStretchFactor(2, 1);
    // The window's first width leaves the detail wide enough to read in the
    // wide layout. The sidebar is as wide as its longest name, within its
    // limits (a longer name shows whole in its tooltip), and follows new
    // names; the detail gives or takes the difference.
    const auto sirkaPanelu = [this] {
        return std::clamp(panel_->sirkaNazvu(), KNMiry::panelNejmene, KNMiry::panelNejvice);
    };
    sloupce_->setSizes({sirkaPanelu(), 300, 880 - sirkaPanelu()});
    connect(panel_, &KNPostranniPanel::sirkaNazvuZmenena, this, [this, sirkaPanelu] {
        QList<int> velikosti = sloupce_->sizes();
        velikosti[2] += velikosti[0] - sirkaPanelu();
        velikosti[0] = sirkaPanelu();
        sloupce_->setSizes(velikosti);
    });
    l->addWidget(sloupce_);
    // Ctrl+Z anywhere in the window undoes the last deletion.
    QAction* zpet = undo_->createUndoAction(this);
    zpet->setShortcut(QKeySequence::Undo);
    zpet->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(zpet);
    // Changes made outside the window show as the library reads them again.
    knihovna_.sledujSlozku(*this);
    spoj();
    // The first list is there already: no search announces it.
    seznam_->nastavPodtitulek(podtitulek());
    pouzijVzhledOvladacu(*this);
}

void KNKnihovnaView::spoj() {
    connect(&knihovna_, &KnihovnaModel::sekceChanged, this, &KNKnihovnaView::poZmeneSekce);
    connect(hledani_.get(), &KNHledani::viditelneChanged, this, &KNKnihovnaView::titulekChanged);
    connect(nepovedene_.get(), &KNNepovedene::seanceChanged, this,
            [this] { prijmiZpracovavane(aktivni_); });
    connect(seznam_, &KNSeznam::zmenaZpracovani, this, [this] { nepovedene_->nacti(); });
    connect(&knihovna_, &KnihovnaModel::posledniChybaChanged, this,
            [this] { QTimer::singleShot(0, this, &KNKnihovnaView::ukazChybu); });
    connect(this, &KNKnihovnaView::titulekChanged, this,
            [this] { seznam_->nastavPodtitulek(podtitulek()); });
    // Ctrl+F in the sidebar finds in the list, as in the list itself; the
    // detail finds in its transcript.
    auto* najit =
        new QShortcut(QKeySequence::Find, panel_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(najit, &QShortcut::activated, seznam_, [this] { seznam_->hledaciPole()->setFocus(); });
}

void KNKnihovnaView::showEvent(QShowEvent* udalost) {
    QWidget::showEvent(udalost);
    if (!ukazano_) {
        ukazano_ = true;
        // The list the library holds shows with the first frame (the search
        // worked it out when the view was made). The fresh read of the
        // library takes every core for seconds over ten thousand files, so
        // it starts once that frame is painted, or after a second at the
        // latest when the window is not painted (shown minimised).
        window()->installEventFilter(this);
        QTimer::singleShot(1000, this, &KNKnihovnaView::prectiZnovu);
        nepovedene_->nacti();
    }
}

bool KNKnihovnaView::eventFilter(QObject* objekt, QEvent* udalost) {
    if (objekt == window() && udalost->type() == QEvent::Paint) {
        QTimer::singleShot(0, this, &KNKnihovnaView::prectiZnovu);
    }
    return QWidget::eventFilter(objekt, udalost);
}

void KNKnihovnaView::prectiZnovu() {
    if (!precteno_) {
        precteno_ = true;
        window()->removeEventFilter(this);
        knihovna_.obnovNaPozadiVzdy();
    }
}

void KNKnihovnaView::nastavAktivni(const QList<Seance>& aktivni) {
    aktivni_ = aktivni;
    // A recording that leaves the queue may have failed.
    nepovedene_->nacti();
    prijmiZpracovavane(aktivni_);
}

void KNKnihovnaView::prijmiZpracovavane(const QList<Seance>& aktivni) {
    QList<Seance> nove = aktivni;
    QSet<QString> ids;
    for (const Seance& s : aktivni) {
        ids.insert(s.id);
    }
    for (const Seance& s : nepovedene_->seance()) {
        if (!ids.contains(s.id)) {
            nove.append(s);
        }
    }
    QSet<QString> stare;
    for (const Seance& s : zpracovavane_) {
        stare.insert(s.id);
    }
    QSet<QString> noveIds;
    for (const Seance& s : nove) {
        noveIds.insert(s.id);
    }
    const bool zmena = nove != zpracovavane_;
    zpracovavane_ = nove;
    if (stare != noveIds) {
        knihovna_.obnovNaPozadiVzdy();
    }
    if (nove.isEmpty() && knihovna_.sekce() == KNSekce::zpracovava()) {
        knihovna_.nastavSekci(KNSekce::vsechny());
    }
    if (zmena) {
        panel_->nastavZpracovavane(zpracovavane_);
        seznam_->nastavZpracovavane(zpracovavane_,
                                    seance_ ? std::optional<QString>(seance_->id) : std::nullopt);
        emit titulekChanged();
    }
}

void KNKnihovnaView::nastavSeanci(const std::optional<Seance>& seance) {
    seance_ = seance;
    const bool nahrava = seance.has_value();
    if (nahrava != nahrava_) {
        nahrava_ = nahrava;
        panel_->nastavNahrava(nahrava_);
        seznam_->nastavNahrava(nahrava_);
    }
    seznam_->nastavZpracovavane(zpracovavane_,
                                seance_ ? std::optional<QString>(seance_->id) : std::nullopt);
}

void KNKnihovnaView::nastavBezServeru(bool bezServeru) {
    panel_->nastavBezServeru(bezServeru);
    seznam_->nastavBezServeru(bezServeru);
    detail_->nastavBezServeru(bezServeru);
}

bool KNKnihovnaView::smiUkoncit(std::function<void()> pak) {
    KNDetailPrepisu* d = detail_->detail();
    return d == nullptr || d->smiOdejit(std::move(pak));
}

QString KNKnihovnaView::titulek() const {
    return knTitulek(knihovna_.sekce());
}

QString KNKnihovnaView::podtitulek() const {
    return knPodtitulek(knihovna_.sekce(), zpracovavane_.size(), hledani_->viditelne().size());
}

QString KNKnihovnaView::titulekOkna() const {
    return titulek() + QStringLiteral(" – ") + podtitulek() + QStringLiteral(" – ") +
           Znacka::nazev();
}

void KNKnihovnaView::poZmeneSekce() {
    knihovna_.vyberJenViditelne();
    emit titulekChanged();
}

void KNKnihovnaView::ukazChybu() {
    if (ukazujeChybu_ || knihovna_.posledniChyba().isEmpty()) {
        return;
    }
    ukazujeChybu_ = true;
    // The settings are offered only where one of them can mend the failure.
    const QString chyba = knihovna_.posledniChyba();
    QStringList tlacitka{QStringLiteral("OK")};
    if (KnihovnaModel::radiNastaveni(chyba)) {
        tlacitka.append(QStringLiteral("Nastavení Kvela…"));
    }
    const auto volba =
        knihovna_.dialogy().chyba(KnihovnaModel::titulekChyby(chyba), chyba, tlacitka);
    ukazujeChybu_ = false;
    knihovna_.nastavPosledniChybu(QString());
    if (volba == 1 && aplikace_.otevriNastaveni) {
        aplikace_.otevriNastaveni();
    }
}

// --- The window

namespace {
QPointer<KnihovnaOkno>& okno() {
    static QPointer<KnihovnaOkno> jedno;
    return jedno;
}
}  // namespace

KnihovnaOkno::KnihovnaOkno(KNKnihovnaView* obsah, QWidget* rodic)
    : QMainWindow(rodic), obsah_(obsah) {
    obsah_->setParent(this);
    setCentralWidget(obsah_);
    resize(KNMiry::okno);
    setMinimumSize(KNMiry::nejmensiOkno);
    connect(obsah_, &KNKnihovnaView::titulekChanged, this, &KnihovnaOkno::prepisTitulek);
    prepisTitulek();
    auto* zavrit = new QAction(this);
    QList<QKeySequence> klavesy = QKeySequence::keyBindings(QKeySequence::Close);
    if (!klavesy.contains(QKeySequence(Qt::CTRL | Qt::Key_W))) {
        klavesy.append(QKeySequence(Qt::CTRL | Qt::Key_W));
    }
    zavrit->setShortcuts(klavesy);
    zavrit->setShortcutContext(Qt::WindowShortcut);
    connect(zavrit, &QAction::triggered, this, &QWidget::close);
    addAction(zavrit);
    obnova_.setInterval(obnovaMs);
    connect(&obnova_, &QTimer::timeout, this, [this] {
        if (isVisible() && !isMinimized()) {
            obsah_->knihovna().obnovNaPozadiVzdy();
            obsah_->hledani().hledejPoZmeneDne();
        }
    });
}

void KnihovnaOkno::showEvent(QShowEvent* udalost) {
    QMainWindow::showEvent(udalost);
    obsah_->hledani().probud();
    // A window shown again (opened twice, or restored) keeps what it has.
    if (!mezernik_) {
        mezernik_ = new KNMezernik(*this, obsah_->knihovna().prehravac());
    }
    if (!obnova_.isActive()) {
        obnova_.start();
    }
}

void KnihovnaOkno::keyPressEvent(QKeyEvent* udalost) {
    // Escape reaches the window only when nothing inside used it (an edit
    // being cancelled, a search field being cleared).
    if (udalost->key() == Qt::Key_Escape && udalost->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(udalost);
}

void KnihovnaOkno::prepisTitulek() {
    const QString titulek = obsah_->titulekOkna();
    if (windowTitle() != titulek) {
        setWindowTitle(titulek);
    }
}

bool KnihovnaOkno::smiUkoncit(std::function<void()> pak) {
    return !okno() || okno()->obsah()->smiUkoncit(std::move(pak));
}

void KnihovnaOkno::pamatujRozlozeni(UlozeneNastaveni ulozene) {
    rozlozeni_ = ulozene;
    KNRozlozeni::obnov(ulozene, *this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (isVisible()) {
            KNRozlozeni::uloz(*rozlozeni_, *this);
        }
    });
}

void KnihovnaOkno::closeEvent(QCloseEvent* udalost) {
    if (rozlozeni_) {
        KNRozlozeni::uloz(*rozlozeni_, *this);
    }
    // A closed window plays nothing: its recording, the player and the
    // sound server's stream go, and the detail loads it again when shown.
    // The folded texts of every transcript serve the search of an open
    // window: a closed one gives them back, and folds again when shown.
    obsah_->knihovna().zavreno(obsah_->hledani());
    delete mezernik_;
    obnova_.stop();
    QMainWindow::closeEvent(udalost);
}

KnihovnaOkno* KnihovnaOkno::existujici() {
    return okno();
}

void KnihovnaOkno::otevri(KnihovnaModel& knihovna, OknaAplikace& okna,
                          const std::optional<QString>& idPrepisu) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!okno()) {
        KNAplikace akce = knihovna.aplikace();
        akce.otevriNastaveni = [&okna] { okna.otevriNastaveni(); };
        akce.nahlasProblem = [&okna](const QString& popis) { okna.otevriHlaseni(popis); };
        auto* obsah = new KNKnihovnaView(knihovna, akce);
        okno() = new KnihovnaOkno(obsah);
        okno()->menuBar()->setAccessibleName(QStringLiteral("Hlavní nabídka"));
        okno()->pamatujRozlozeni(Nastaveni::ulozene());
        if (const ZverejnenyStav* stav = knihovna.stavAplikace()) {
            obsah->nastavAktivni(stav->zpracovavane());
            obsah->nastavSeanci(stav->seance());
            connect(stav, &ZverejnenyStav::zpracovavaneChanged, obsah,
                    &KNKnihovnaView::nastavAktivni);
            connect(stav, &ZverejnenyStav::seanceChanged, obsah, &KNKnihovnaView::nastavSeanci);
            obsah->nastavBezServeru(stav->serverZvukuNebezi());
            connect(stav, &ZverejnenyStav::serverZvukuNebeziChanged, obsah,
                    &KNKnihovnaView::nastavBezServeru);
        }
    }
    KnihovnaOkno* o = okno();
    if (idPrepisu) {
        knihovna.otevriPrepis(*idPrepisu);
    }
    o->show();
    o->raise();
    o->activateWindow();
}

}  // namespace kvelo
