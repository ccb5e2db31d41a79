/*
 * Builds the tools of an open transcript, one row of buttons for reading and one for editing, and
 * joins them to the detail and its editor. The toolbar keeps its own copy of the record, renewed
 * through nastavPrepis(). Copying, sharing, deleting and transcribing go straight to the library,
 * while editing, finding and renaming are only signalled. knVybavDetail() connects those signals
 * and switches the detail and the toolbar between reading and editing together.
 */
#include "ui/library/KNNastrojeDetailu.h"

#include "app/knihovna/KnihovnaModel.h"
#include "core/Hodiny.h"
#include "core/PravidlaVlaken.h"
#include "core/Zkratky.h"
#include "platform/plocha/Dialogy.h"
#include "ui/library/KNCteni.h"
#include "ui/library/KNDetailPrepisu.h"
#include "ui/library/KNEditorPrepisu.h"
#include "ui/library/KNHlavicka.h"
#include "ui/library/KNSeznam.h"
#include "ui/library/KNTexty.h"
#include "ui/library/KNVerzeDialog.h"
#include "ui/library/KNVzhled.h"
#include "ui/spolecne/Symboly.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QWidget>

#include <cmath>

namespace kvelo {

namespace {

// In seconds, as it is added to the monotonic clock's reading.
constexpr double dobaZkopirovano = 1.4;
const QKeySequence klavesaPrejmenovani(Qt::Key_F2);

namespace T {
// polozka() finds menu items by these texts, so two items of the menu must not share one.
const QString kopirovat = QStringLiteral("Kopírovat text");
const QString sdilet = QStringLiteral("Sdílet…");
const QString upravit = QStringLiteral("Upravit");
const QString dalsi = QStringLiteral("Další akce");
const QString hledat = QStringLiteral("Hledat v\u00A0přepisu");
const QString jakoText = QStringLiteral("Uložit jako text…");
const QString cesta = QStringLiteral("Kopírovat cestu");
const QString rozpoznat = QStringLiteral("Znovu rozpoznat projekt");
const QString prepsat = QStringLiteral("Přepsat znovu");
const QString prepsatCele = QStringLiteral("Přepsat celou nahrávku");
const QString verze = QStringLiteral("Verze…");
const QString prejmenovat = QStringLiteral("Přejmenovat…");
const QString presunout = QStringLiteral("Přesunout do projektu");
const QString smazat = QStringLiteral("Smazat…");
const QString smazatTlacitko = QStringLiteral("Smazat");
const QString zrusit = QStringLiteral("Zrušit");
const QString ulozit = QStringLiteral("Uložit");
}  // namespace T

}  // namespace

KNNastrojeDetailu::KNNastrojeDetailu(KnihovnaModel& knihovna, QUndoStack* undo, KNAplikace aplikace,
                                     QWidget* rodic)
    : QWidget(rodic), knihovna_(knihovna), undo_(undo), aplikace_(std::move(aplikace)) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(KNMiry::okrajNastroju);
    l->addStretch();

    // The reading and editing buttons have a container each, and nastavUpravuje() shows one and
    // hides the other.
    cteni_ = new QWidget(this);
    auto* lc = new QHBoxLayout(cteni_);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(KNMiry::mezeraNastroju);
    kopirovat_ = tlacitko(T::kopirovat, QStringLiteral("doc.on.doc"), KNTexty::napovedaKopirovat);
    kopirovat_->defaultAction()->setShortcut(QKeySequence(Zkratky::kopirovatText));
    connect(kopirovat_->defaultAction(), &QAction::triggered, this,
            &KNNastrojeDetailu::kopirujText);
    auto* sdilet =
        tlacitko(T::sdilet, QStringLiteral("square.and.arrow.up"), KNTexty::napovedaSdilet);
    connect(sdilet->defaultAction(), &QAction::triggered, this,
            [this] { knihovna_.sdilej({prepis_}); });
    auto* zobrazit =
        tlacitko(KNTexty::zobrazitVeSpravci, QStringLiteral("folder"), KNTexty::zobrazitVeSpravci);
    connect(zobrazit->defaultAction(), &QAction::triggered, this,
            [this] { knihovna_.zobrazVeSpravci({prepis_}); });
    upravit_ =
        tlacitko(T::upravit, QStringLiteral("pencil"), QStringLiteral("Upravit text přepisu"));
    connect(upravit_->defaultAction(), &QAction::triggered, this, &KNNastrojeDetailu::upravit);
    dalsi_ = tlacitko(T::dalsi, QStringLiteral("ellipsis.circle"), T::dalsi);
    menu_ = new QMenu(this);
    dalsi_->setMenu(menu_);
    dalsi_->setPopupMode(QToolButton::InstantPopup);
    // The menu is filled anew each time it opens, so its items match the record and its recording
    // at that moment.
    connect(menu_, &QMenu::aboutToShow, this, &KNNastrojeDetailu::obnovMenu);
    for (QToolButton* t : {kopirovat_, sdilet, zobrazit, upravit_, dalsi_}) {
        lc->addWidget(t);
    }
    l->addWidget(cteni_);

    upravy_ = new QWidget(this);
    auto* lu = new QHBoxLayout(upravy_);
    lu->setContentsMargins(0, 0, 0, 0);
    lu->setSpacing(KNMiry::mezeraPolozek);
    zrusit_ = new QPushButton(T::zrusit, upravy_);
    connect(zrusit_, &QPushButton::clicked, this, &KNNastrojeDetailu::zrusitUpravy);
    ulozit_ = new QPushButton(T::ulozit, upravy_);
    ulozit_->setToolTip(KNTexty::napovedaUlozit);
    ulozit_->setDefault(true);
    connect(ulozit_, &QPushButton::clicked, this, &KNNastrojeDetailu::ulozitUpravy);
    lu->addWidget(zrusit_);
    lu->addWidget(ulozit_);
    // The keys belong to the editing buttons' row, so they work only while
    // it shows.
    const auto klavesa = [this](QPushButton* tlacitko, const QKeySequence& klavesy) {
        auto* a = new QAction(tlacitko->text(), upravy_);
        a->setShortcut(klavesy);
        a->setShortcutContext(Qt::WindowShortcut);
        // The key goes through click(), which does nothing on a disabled button, so key and mouse
        // obey the same state.
        connect(a, &QAction::triggered, tlacitko, &QPushButton::click);
        upravy_->addAction(a);
    };
    klavesa(zrusit_, QKeySequence(Qt::Key_Escape));
    klavesa(ulozit_, QKeySequence::Save);
    l->addWidget(upravy_);

    casovac_.setSingleShot(true);
    connect(&casovac_, &QTimer::timeout, this, &KNNastrojeDetailu::zkontrolujZkopirovano);
    // Both containers would show until the first switch; the toolbar therefore starts in reading.
    nastavUpravuje(false);
}

// Makes a button whose action carries the text, icon and shortcut; callers connect to that action,
// so a click and the key take one path. `cteni_` must exist already, as it becomes the button's
// parent.
QToolButton* KNNastrojeDetailu::tlacitko(const QString& text, const QString& symbolu,
                                         const QString& napoveda) {
    auto* akce = new QAction(symbol(symbolu), text, this);
    akce->setToolTip(napoveda);
    // The detail is the window's only one, and the shortcut works only while
    // its button shows.
    akce->setShortcutContext(Qt::WindowShortcut);
    auto* t = new QToolButton(cteni_);
    t->setDefaultAction(akce);
    t->setToolButtonStyle(Qt::ToolButtonIconOnly);
    t->setAutoRaise(true);
    t->setAccessibleName(text);
    return t;
}

void KNNastrojeDetailu::nastavPrepis(const Prepis& prepis) {
    prepis_ = prepis;
    // The icon is chosen again with each record, so the hourglass follows what rozpoznava() says
    // once the new record is in place.
    dalsi_->setIcon(
        symbol(rozpoznava() ? QStringLiteral("hourglass") : QStringLiteral("ellipsis.circle")));
}

void KNNastrojeDetailu::nastavUpravuje(bool upravuje) {
    upravuje_ = upravuje;
    cteni_->setVisible(!upravuje);
    upravy_->setVisible(upravuje);
}

void KNNastrojeDetailu::obnovMenu() {
    // Clearing deletes the actions the menu owns, so a pointer got from polozka() must not be kept
    // past the next opening.
    menu_->clear();
    menu_->addAction(symbol(QStringLiteral("magnifyingglass")), T::hledat, this,
                     &KNNastrojeDetailu::hledat);
    menu_->addSeparator();
    menu_->addAction(symbol(QStringLiteral("square.and.arrow.down")), T::jakoText, this,
                     [this] { knihovna_.ulozJakoText(prepis_); });
    menu_->addAction(symbol(QStringLiteral("link")), T::cesta, this,
                     [this] { knihovna_.kopirujCestu({prepis_}); });
    menu_->addSeparator();
    QAction* rozpoznat = menu_->addAction(symbol(QStringLiteral("sparkles")), T::rozpoznat, this,
                                          &KNNastrojeDetailu::znovuRozpoznat);
    rozpoznat->setEnabled(!rozpoznava());
    const KnihovnaModel::NahravkaPrepisu nahravka = knihovna_.nahravka(prepis_);
    // The local action bears the method's name and hides it, hence the explicit `this->` in the
    // lambda.
    QAction* prepsat = menu_->addAction(symbol(QStringLiteral("arrow.clockwise")), T::prepsat, this,
                                        [this] { this->prepsat(false); });
    prepsat->setEnabled(nahravka.slozka);
    // Transcribing the whole recording is offered only when its folder is there and its end was
    // left unprocessed; with the folder alone, only the plain item is enabled.
    if (nahravka.slozka && nahravka.nezpracovanyKonec) {
        menu_->addAction(symbol(QStringLiteral("arrow.clockwise.circle")), T::prepsatCele, this,
                         [this] { this->prepsat(true); });
    }
    menu_->addAction(symbol(QStringLiteral("clock.arrow.circlepath")), T::verze, this,
                     &KNNastrojeDetailu::ukazVerze);
    QAction* prejmenovat = menu_->addAction(symbol(QStringLiteral("pencil")), T::prejmenovat, this,
                                            &KNNastrojeDetailu::prejmenovat);
    // Shown beside the item; the window's own shortcut does the renaming.
    prejmenovat->setShortcut(klavesaPrejmenovani);
    // With a window-wide context this action and the F2 shortcut from knVybavDetail() would be
    // ambiguous, and Qt would then carry out neither.
    prejmenovat->setShortcutContext(Qt::WidgetShortcut);
    knMenuProjektu(menu_->addMenu(T::presunout), knihovna_, [this](const QString& projekt) {
        // A failure shows in the library's alert.
        knihovna_.presun(prepis_, projekt);
    });
    menu_->addSeparator();
    menu_->addAction(symbol(QStringLiteral("trash")), T::smazat, this, &KNNastrojeDetailu::smazat);
}

// Looks only at the top level of the menu, not inside the submenu of projects. Before the first
// obnovMenu() the menu is empty and the result is null.
QAction* KNNastrojeDetailu::polozka(const QString& text) const {
    for (QAction* a : menu_->actions()) {
        if (a->text() == text) {
            return a;
        }
    }
    return nullptr;
}

void KNNastrojeDetailu::kopirujText() {
    knihovna_.kopirujText(prepis_);
    // A second copy moves the end: pressed at 10.0 the tick lasts until 11.4, and pressed again at
    // 11.0 until 12.4.
    konecZkopirovano_ = Hodiny::monotonni() + dobaZkopirovano;
    zkopirovano_ = true;
    ukazZkopirovano();
    emit zkopirovanoChanged(true);
    zkontrolujZkopirovano();
}

void KNNastrojeDetailu::ukazZkopirovano() {
    // Only the button's icon changes, not its action's. Changing the action while the tick shows
    // would make Qt copy the action's own icon back to the button.
    kopirovat_->setIcon(
        symbol(zkopirovano_ ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc")));
}

void KNNastrojeDetailu::zkontrolujZkopirovano() {
    if (!zkopirovano_) {
        return;
    }
    // The clock decides, not the timer: a timeout that comes before the end just starts another
    // wait for the rest.
    const double zbyva = konecZkopirovano_ - Hodiny::monotonni();
    if (zbyva <= 0) {
        zkopirovano_ = false;
        ukazZkopirovano();
        emit zkopirovanoChanged(false);
        return;
    }
    // Starting the timer again replaces the wait in progress, so repeated copies leave a single
    // timeout pending.
    casovac_.start(static_cast<int>(std::ceil(Hodiny::nejdelsiCekani(zbyva) * 1000.0)));
}

void KNNastrojeDetailu::znovuRozpoznat() {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (rozpoznava()) {
        return;
    }
    // Stored before the library is asked, so a callback that comes at once already finds the id it
    // compares with.
    rozpoznavaId_ = prepis_.id;
    dalsi_->setIcon(symbol(QStringLiteral("hourglass")));
    emit rozpoznavaChanged(true);
    knihovna_.rozpoznejZnovu(prepis_,
                             [ja = QPointer<KNNastrojeDetailu>(this), id = prepis_.id](bool) {
                                 // The answer may arrive after the toolbar is gone or after the id
                                 // has changed; in both cases it is dropped. The flag passed to
                                 // the callback is not looked at, so the hourglass ends on success
                                 // and failure alike.
                                 if (ja && ja->rozpoznavaId_ == id) {
                                     ja->rozpoznavaId_.reset();
                                     ja->dalsi_->setIcon(symbol(QStringLiteral("ellipsis.circle")));
                                     emit ja->rozpoznavaChanged(false);
                                 }
                             });
}

void KNNastrojeDetailu::smazat() {
    // A copy, because `prepis_` may be replaced while the question is open; what gets deleted is
    // the record the question named.
    const Prepis prepis = prepis_;
    const auto volba = knihovna_.dialogy().potvrzeni(
        KnihovnaModel::TextyDetailu::smazatTitulek(prepis.nazev),
        KnihovnaModel::TextyDetailu::smazatZprava, {T::smazatTlacitko}, true);
    // 0 is the index of the one action button offered; with any other answer the transcript stays.
    if (volba == 0) {
        knihovna_.smaz({knihovna_.klic(prepis)}, undo_.data());
    }
}

void KNNastrojeDetailu::prepsat(bool cele) {
    // Kept as a copy for the same reason as in smazat(): the answer applies to the record it was
    // asked about.
    const Prepis prepis = prepis_;
    const auto volba = knihovna_.dialogy().potvrzeni(KnihovnaModel::TextyDetailu::prepsatTitulek,
                                                     KnihovnaModel::zpravaPrepsani(cele),
                                                     {cele ? T::prepsatCele : T::prepsat}, true);
    if (volba != 0) {
        return;
    }
    // A returned value is an error text. It goes to the library's last error, which the library
    // window shows, and the application is not told that anything was queued.
    if (const auto chyba = knihovna_.prepisZnovu(prepis, cele)) {
        knihovna_.nastavPosledniChybu(*chyba);
        return;
    }
    // The callback is optional: a default KNAplikace leaves it empty, and calling an empty
    // std::function throws.
    if (aplikace_.zarazeno) {
        aplikace_.zarazeno();
    }
}

void KNNastrojeDetailu::ukazVerze() {
    // A request made while the dialog is open is ignored, so a second one does not appear over it.
    if (verze_) {
        return;
    }
    verze_ = new KNVerzeDialog(knihovna_, prepis_, window());
    verze_->setAttribute(Qt::WA_DeleteOnClose);
    // open() does not wait for the dialog to close, so this method returns while it is still
    // showing.
    verze_->open();
}

// The editor and the toolbar become children of the detail, and each connection has one of the
// three as its context, so the captured references are not used after the detail is destroyed.
void knVybavDetail(KNDetailPrepisu& detail, KNAplikace aplikace) {
    auto* editor = new KNEditorPrepisu(detail.knihovna(), &detail);
    auto* nastroje =
        new KNNastrojeDetailu(detail.knihovna(), detail.undo(), std::move(aplikace), &detail);
    // The record the detail already holds raises no prepisChanged for the new toolbar, so it is
    // handed over here.
    nastroje->nastavPrepis(detail.prepis());
    detail.nastavEditor(editor);
    detail.nastavNastroje(nastroje);

    // The way back to reading, shared by cancelling and by a finished save; it resets the flag on
    // both sides, so the buttons match what the detail shows.
    const auto cist = [&detail, nastroje] {
        nastroje->nastavUpravuje(false);
        detail.nastavUpravuje(false);
    };
    // F2, the file managers' key, renames the open transcript wherever the
    // keyboard is in the window, as "Další akce › Přejmenovat…" does; the
    // title in the header also takes a click.
    const auto prejmenuj = [&detail] { detail.cteni()->hlavicka()->upravNazev(); };
    auto* f2 = new QShortcut(klavesaPrejmenovani, &detail, nullptr, nullptr, Qt::WindowShortcut);
    QObject::connect(f2, &QShortcut::activated, &detail, prejmenuj);
    QObject::connect(nastroje, &KNNastrojeDetailu::prejmenovat, &detail, prejmenuj);
    QObject::connect(nastroje, &KNNastrojeDetailu::upravit, &detail, [&detail, editor, nastroje] {
        // The editor gets the record and the draft starts as the saved text before editing is
        // switched on, so the field does not appear with an older text.
        editor->zacni(detail.prepis());
        detail.nastavKoncept(detail.prepis().telo);
        detail.nastavHledaniOtevreno(false);
        detail.nastavUpravuje(true);
        nastroje->nastavUpravuje(true);
        editor->pole()->setFocus(Qt::OtherFocusReason);
    });
    // Cancelling asks before typed text is lost, as leaving does; after
    // "Uložit" the save itself returns to reading.
    QObject::connect(nastroje, &KNNastrojeDetailu::zrusitUpravy, &detail, [editor, cist] {
        if (knSmiOdejit(*editor, {})) {
            cist();
        }
    });
    QObject::connect(nastroje, &KNNastrojeDetailu::ulozitUpravy, editor, [&detail, editor] {
        // The detail receives the typed text before the save starts, so its draft matches what the
        // editor is about to write.
        detail.nastavKoncept(editor->koncept());
        editor->uloz();
    });
    // The detail shows the saved record as soon as the reloaded library
    // names it.
    QObject::connect(editor, &KNEditorPrepisu::ulozeno, &detail, cist);
    // The edit kept as a copy beside a transcript changed elsewhere: the
    // copy is selected, one turn later, as this detail goes with it.
    QObject::connect(editor, &KNEditorPrepisu::ulozeno, &detail, [&detail](const Prepis& p) {
        // An ordinary save returns the same id and needs nothing more here.
        if (p.id != detail.prepis().id) {
            // The timer's context is the library, and the library and the id are captured apart
            // from the detail, so the selection still happens when the detail is destroyed before
            // the next turn.
            QTimer::singleShot(0, &detail.knihovna(), [&knihovna = detail.knihovna(), id = p.id] {
                knihovna.nastavVyber({id});
            });
        }
    });
    QObject::connect(nastroje, &KNNastrojeDetailu::hledat, &detail,
                     [&detail] { detail.otevriHledani(); });
    QObject::connect(&detail, &KNDetailPrepisu::prepisChanged, nastroje,
                     [&detail, nastroje] { nastroje->nastavPrepis(detail.prepis()); });
    QObject::connect(nastroje, &KNNastrojeDetailu::zkopirovanoChanged, &detail,
                     &KNDetailPrepisu::nastavZkopirovano);
    QObject::connect(nastroje, &KNNastrojeDetailu::rozpoznavaChanged, &detail,
                     &KNDetailPrepisu::nastavRozpoznava);
    // Requests raised on the detail itself open the same dialogs; the flag
    // falls back once the dialog is over.
    QObject::connect(&detail, &KNDetailPrepisu::prepsatChanged, nastroje, [&detail, nastroje] {
        // Putting the flag back to false may raise the signal again; this test lets that second
        // call pass without another dialog. The two handlers below work the same way.
        if (detail.prepsat()) {
            nastroje->prepsat(detail.prepsatCele());
            detail.nastavPrepsat(false);
        }
    });
    QObject::connect(&detail, &KNDetailPrepisu::smazatChanged, nastroje, [&detail, nastroje] {
        if (detail.smazat()) {
            nastroje->smazat();
            detail.nastavSmazat(false);
        }
    });
    QObject::connect(&detail, &KNDetailPrepisu::verzeChanged, nastroje, [&detail, nastroje] {
        if (detail.verze()) {
            nastroje->ukazVerze();
            detail.nastavVerze(false);
        }
    });

    // Answers whether the detail may be left now. While reading it is true at once and `pak` is
    // not used; during an edit knSmiOdejit() decides and takes over `pak`, so a caller that gets
    // false must not go on by itself.
    detail.predOdchodem = [&detail, editor](std::function<void()> pak) {
        return !detail.upravuje() || knSmiOdejit(*editor, std::move(pak));
    };
}

}  // namespace kvelo
