/*
 * Builds one set of menus in the constructor and lends those same objects to several windows.
 * pridejDo puts the menus into a window's menu bar, while pridejZkratkyDo attaches just the
 * actions that carry a key. Choosing an item runs a callback from Akce or acts on the widget that
 * is active or focused at that moment. What can change between two openings, such as the quit
 * title or the checked appearance, is worked out again on aboutToShow.
 */
#include "ui/okna/HlavniMenu.h"

#include "app/OAplikaci.h"
#include "core/Zkratky.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace kvelo {

namespace {

// An empty callback still gives an item, which does nothing when chosen. The menu is the
// connection's context and the action's parent, so both go with it.
QAction* polozka(QMenu* menu, const QString& text, const QKeySequence& klavesa,
                 std::function<void()> akce) {
    QAction* a = menu->addAction(text);
    a->setShortcut(klavesa);
    QObject::connect(a, &QAction::triggered, menu, [akce = std::move(akce)] {
        if (akce) {
            akce();
        }
    });
    return a;
}

// The edit slots QLineEdit, QTextEdit and QPlainTextEdit share.
bool umi(const QWidget* w, const char* slot) {
    return w != nullptr && w->metaObject()->indexOfSlot(slot) >= 0;
}

}  // namespace

// A null pointer becomes an empty function, since a lambda returning null would pass the other
// constructor's test and build the appearance menu. The pointer is kept, so the settings must
// outlive this menu.
HlavniMenu::HlavniMenu(Nastaveni* nastaveni, Akce akce, QObject* rodic)
    : HlavniMenu(nastaveni != nullptr
                     ? std::function<Nastaveni*()>([nastaveni] { return nastaveni; })
                     : std::function<Nastaveni*()>(),
                 std::move(akce), rodic) {}

// akce_ must be filled before the menus are built, because the builders copy callbacks out of it.
// The order of the appends is the order in the menu bar.
HlavniMenu::HlavniMenu(std::function<Nastaveni*()> nastaveni, Akce akce, QObject* rodic)
    : QObject(rodic), akce_(std::move(akce)) {
    nabidky_.append(aplikace());
    auto* soubor = new QMenu(QStringLiteral("Soubor"));
    polozka(soubor, QStringLiteral("Importovat audio…"), QKeySequence(Qt::CTRL | Qt::Key_I),
            akce_.importuj);
    nabidky_.append(soubor);
    nabidky_.append(upravy());
    if (nastaveni) {
        nabidky_.append(zobrazeni(std::move(nastaveni)));
    }
    nabidky_.append(okno());
    nabidky_.append(napoveda());
}

HlavniMenu::~HlavniMenu() {
    // The menus are made without a parent and a menu bar does not take ownership of them, so they
    // are deleted here.
    qDeleteAll(nabidky_);
}

QMenu* HlavniMenu::aplikace() {
    auto* m = new QMenu(QStringLiteral("Kvelo"));
    polozka(m, QStringLiteral("O\u00A0aplikaci Kvelo"), {}, &ukazOAplikaci);
    aktualizace_ =
        polozka(m, QStringLiteral("Zkontrolovat aktualizace…"), {}, akce_.zkontrolujAktualizace);
    m->addSeparator();
    polozka(m, QStringLiteral("Nastavení…"), QKeySequence(Qt::CTRL | Qt::Key_Comma),
            akce_.otevriNastaveni);
    m->addSeparator();
    // Hiding the other applications and showing them all again have no
    // counterpart on a Linux desktop, so only this application hides.
    polozka(m, QStringLiteral("Skrýt Kvelo"), QKeySequence(Qt::CTRL | Qt::Key_H), [] {
        if (QWidget* w = QApplication::activeWindow()) {
            w->showMinimized();
        }
    });
    m->addSeparator();
    ukonceni_ = polozka(m, QStringLiteral("Ukončit Kvelo"), {}, akce_.ukoncit);
    connect(m, &QMenu::aboutToShow, this, &HlavniMenu::obnovAplikaci);
    obnovAplikaci();
    return m;
}

void HlavniMenu::obnovAplikaci() {
    // A missing callback counts as no: no recording runs, and no check may start.
    ukonceni_->setText(akce_.nahrava && akce_.nahrava() ? QStringLiteral("Zastavit a\u00A0ukončit")
                                                        : QStringLiteral("Ukončit Kvelo"));
    aktualizace_->setEnabled(akce_.lzeZkontrolovat && akce_.lzeZkontrolovat());
}

QMenu* HlavniMenu::upravy() {
    auto* m = new QMenu(QStringLiteral("Úpravy"));
    struct Prikaz {
        QString text;
        QKeySequence::StandardKey klavesa;
        const char* slot;
        const char* volani;
    };
    // The signature is for the lookup in umi, the bare name for invokeMethod; a row with a null
    // slot becomes a separator.
    const QList<Prikaz> prikazy{
        {QStringLiteral("Zpět"), QKeySequence::Undo, "undo()", "undo"},
        {QStringLiteral("Znovu"), QKeySequence::Redo, "redo()", "redo"},
        {QString(), QKeySequence::UnknownKey, nullptr, nullptr},
        {QStringLiteral("Vyjmout"), QKeySequence::Cut, "cut()", "cut"},
        {QStringLiteral("Kopírovat"), QKeySequence::Copy, "copy()", "copy"},
        {QStringLiteral("Vložit"), QKeySequence::Paste, "paste()", "paste"},
        {QStringLiteral("Vybrat vše"), QKeySequence::SelectAll, "selectAll()", "selectAll"},
    };
    QList<QPair<QAction*, const char*>> akce;
    for (const Prikaz& p : prikazy) {
        if (p.slot == nullptr) {
            m->addSeparator();
            continue;
        }
        // The text widgets bind these keys themselves: the menu only shows
        // them, so a key is never taken twice.
        QAction* a = m->addAction(p.text + QLatin1Char('\t') +
                                  QKeySequence(p.klavesa).toString(QKeySequence::NativeText));
        // Points to a string literal, so it stays valid after the local list is gone.
        const char* volani = p.volani;
        connect(a, &QAction::triggered, this, [volani] {
            if (QWidget* w = QApplication::focusWidget()) {
                QMetaObject::invokeMethod(w, volani);
            }
        });
        akce.append({a, p.slot});
    }
    // An item is enabled when the focused widget has its slot, whether or not there is something
    // to undo or copy. With no focused widget they are all disabled.
    connect(m, &QMenu::aboutToShow, this, [akce] {
        const QWidget* w = QApplication::focusWidget();
        for (const auto& [a, slot] : akce) {
            a->setEnabled(umi(w, slot));
        }
    });
    return m;
}

// The getter is called when the submenu opens or an item is chosen, not while the menu is built.
// It must not return null.
QMenu* HlavniMenu::zobrazeni(std::function<Nastaveni*()> nastaveni) {
    auto* m = new QMenu(QStringLiteral("Zobrazení"));
    QMenu* vzhled = m->addMenu(QStringLiteral("Vzhled"));
    auto* skupina = new QActionGroup(vzhled);
    for (Vzhled v : vsechnyVzhledy()) {
        QAction* a = vzhled->addAction(popis(v));
        a->setCheckable(true);
        skupina->addAction(a);
        connect(a, &QAction::triggered, this,
                [nastaveni, v] { nastaveni()->zapis(PolozkyNastaveni::vzhled, v); });
    }
    // The group holds the actions in the order of vsechnyVzhledy(), so positions match: for the
    // second appearance i is 1 and the action at 1 gets the mark.
    connect(vzhled, &QMenu::aboutToShow, this, [nastaveni, skupina] {
        const QList<Vzhled> vsechny = vsechnyVzhledy();
        const int i = static_cast<int>(vsechny.indexOf(nastaveni()->cti(PolozkyNastaveni::vzhled)));
        for (int j = 0; j < skupina->actions().size(); ++j) {
            skupina->actions().at(j)->setChecked(j == i);
        }
    });
    return m;
}

QMenu* HlavniMenu::okno() {
    auto* m = new QMenu(QStringLiteral("Okno"));
    polozka(m, QStringLiteral("Minimalizovat"), QKeySequence(Qt::CTRL | Qt::Key_M), [] {
        if (QWidget* w = QApplication::activeWindow()) {
            w->showMinimized();
        }
    });
    polozka(m, QStringLiteral("Zvětšit"), {}, [] {
        // A window of fixed size has equal minimum and maximum sizes, say 400 × 300, and is left
        // as it is.
        if (QWidget* w = QApplication::activeWindow(); w && w->maximumSize() != w->minimumSize()) {
            w->isMaximized() ? w->showNormal() : w->showMaximized();
        }
    });
    // Each window binds Ctrl+W itself; a second binding would make the key
    // ambiguous and do nothing.
    polozka(m, QStringLiteral("Zavřít\tCtrl+W"), {}, [] {
        if (QWidget* w = QApplication::activeWindow()) {
            w->close();
        }
    });
    m->addSeparator();
    // The same keys as the popover's "Otevřít knihovnu".
    polozka(m, QStringLiteral("Knihovna přepisů"), QKeySequence(Zkratky::otevritKnihovnu),
            akce_.otevriKnihovnu);
    return m;
}

QMenu* HlavniMenu::napoveda() {
    auto* m = new QMenu(QStringLiteral("Nápověda"));
    polozka(m, QStringLiteral("Nahlásit problém…"), {}, akce_.nahlasProblem);
    return m;
}

void HlavniMenu::pridejZkratkyDo(QWidget* okno) {
    if (okno == nullptr) {
        return;
    }
    // A copy serves as the queue, so nabidky_ stays whole. Separators and items whose key is just
    // text after a tab have an empty shortcut and are passed over.
    QList<QMenu*> nabidky = nabidky_;
    while (!nabidky.isEmpty()) {
        for (QAction* a : nabidky.takeFirst()->actions()) {
            if (a->menu() != nullptr) {
                nabidky.append(a->menu());
            } else if (!a->shortcut().isEmpty() && !okno->actions().contains(a)) {
                okno->addAction(a);
            }
        }
    }
}

void HlavniMenu::pridejDo(QMainWindow* okno) {
    QMenuBar* lista = okno->menuBar();
    if (lista->actions().contains(nabidky_.constFirst()->menuAction())) {
        return;
    }
    // Inserting before the action that was first at the start keeps the menus' order: a bar with X
    // ends as Kvelo, Soubor and so on, then X. Null makes insertMenu append.
    QAction* pred = lista->actions().isEmpty() ? nullptr : lista->actions().constFirst();
    for (QMenu* m : nabidky_) {
        lista->insertMenu(pred, m);
    }
}

}  // namespace kvelo
