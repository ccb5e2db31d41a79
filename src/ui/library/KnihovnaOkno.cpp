/*
 * Keeps one library window for the process and ties its background work to being open. otevri()
 * builds the window on the first call and connects it to the application's published state; later
 * calls bring the same object forward. Showing it starts the reload timer and creates the
 * KNMezernik, and closing it stores the layout, tells the model and ends both.
 */
#include "ui/library/KnihovnaOkno.h"

#include "app/OknaAplikace.h"
#include "app/ZverejnenyStav.h"
#include "app/knihovna/KnihovnaModel.h"
#include "core/Nastaveni.h"
#include "core/PravidlaVlaken.h"
#include "ui/library/KNKnihovnaView.h"
#include "ui/library/KNMezernik.h"
#include "ui/library/KNRozlozeni.h"
#include "ui/library/KNVzhled.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

namespace kvelo {

namespace {
// The pointer becomes null by itself if the window is destroyed; otevri() would then build a new
// one.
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
    // The signal reports only later changes, so the first title is set by hand.
    prepisTitulek();
    auto* zavrit = new QAction(this);
    QList<QKeySequence> klavesy = QKeySequence::keyBindings(QKeySequence::Close);
    // Ctrl+W is added only where the platform's own bindings for closing lack it, so it is not
    // listed twice.
    if (!klavesy.contains(QKeySequence(Qt::CTRL | Qt::Key_W))) {
        klavesy.append(QKeySequence(Qt::CTRL | Qt::Key_W));
    }
    zavrit->setShortcuts(klavesy);
    zavrit->setShortcutContext(Qt::WindowShortcut);
    connect(zavrit, &QAction::triggered, this, &QWidget::close);
    addAction(zavrit);
    obnova_.setInterval(obnovaMs);
    connect(&obnova_, &QTimer::timeout, this, [this] {
        // The timer keeps running while the window is minimized, but its ticks do nothing; the
        // first tick after restoring reads the library again.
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
    // Without a window the answer is true at once and `pak` is not called here; otherwise the view
    // receives it and decides.
    return !okno() || okno()->obsah()->smiUkoncit(std::move(pak));
}

void KnihovnaOkno::pamatujRozlozeni(UlozeneNastaveni ulozene) {
    rozlozeni_ = ulozene;
    KNRozlozeni::obnov(ulozene, *this);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // A closed window has already stored its layout in closeEvent(), so only a visible one is
        // stored on quitting. Each call of this method adds another connection, and otevri() makes
        // it once per window.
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
    // Deleting the object also clears the QPointer, so the next showEvent() creates a new one.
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
        // This is a copy, so the model's own actions stay unchanged. The lambdas hold `okna` by
        // reference, and it must outlive the view that keeps them.
        KNAplikace akce = knihovna.aplikace();
        akce.otevriNastaveni = [&okna] { okna.otevriNastaveni(); };
        akce.nahlasProblem = [&okna](const QString& popis) { okna.otevriHlaseni(popis); };
        auto* obsah = new KNKnihovnaView(knihovna, akce);
        okno() = new KnihovnaOkno(obsah);
        okno()->menuBar()->setAccessibleName(QStringLiteral("Hlavní nabídka"));
        okno()->pamatujRozlozeni(Nastaveni::ulozene());
        if (const ZverejnenyStav* stav = knihovna.stavAplikace()) {
            // Connecting does not deliver the present values, so each is passed on once by hand;
            // later changes come through the signals.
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
    // This runs on later calls too, so an open window moves to the requested transcript; without
    // an id it keeps what it shows.
    if (idPrepisu) {
        knihovna.otevriPrepis(*idPrepisu);
    }
    o->show();
    o->raise();
    o->activateWindow();
}

}  // namespace kvelo
