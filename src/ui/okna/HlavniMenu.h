#pragma once

#include "core/Nastaveni.h"

#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QWidget;

namespace kvelo {

// The main menu of the library and settings windows: one set of menus that
// each window carries in its own menu bar, the Help menu ("Nápověda") last.
// Ctrl stands for the Command key of the design; quitting has no shortcut,
// and the items with no meaning on X11 (hiding other applications, showing
// them all) are left out. The editing items act on the focused text field or
// editor. Main thread.
class HlavniMenu final : public QObject {
    Q_OBJECT

public:
    struct Akce {
        std::function<void()> otevriNastaveni;
        std::function<void()> otevriKnihovnu;
        std::function<void()> importuj;
        // Stops a running recording, then quits.
        std::function<void()> ukoncit;
        std::function<bool()> nahrava;
        // The update check the user asks for, and whether one may start
        // now (none: this build has no updates).
        std::function<void()> zkontrolujAktualizace;
        std::function<bool()> lzeZkontrolovat;
        // The problem report with an empty description.
        std::function<void()> nahlasProblem;
    };

    // `nastaveni` holds the appearance the "Vzhled" items choose; none
    // leaves them out.
    HlavniMenu(Nastaveni* nastaveni, Akce akce, QObject* rodic = nullptr);
    // The same with the settings asked for when an appearance item is first
    // used, so that making the menu makes nothing more.
    HlavniMenu(std::function<Nastaveni*()> nastaveni, Akce akce, QObject* rodic = nullptr);
    ~HlavniMenu() override;

    // Puts the menus into the window's menu bar, before what it holds; a
    // second call for the same window adds nothing.
    void pridejDo(QMainWindow* okno);
    // Gives a window without the menu bar (the guide, the problem report)
    // the menus' keys: the same actions, so every window of the
    // application opens the library on Ctrl+O.
    void pridejZkratkyDo(QWidget* okno);

    QList<QMenu*> nabidky() const { return nabidky_; }
    QAction* ukonceni() const { return ukonceni_; }
    QAction* aktualizace() const { return aktualizace_; }
    // Before the application menu shows: retitles the quit item for a
    // running recording, and enables the update check when one may start.
    void obnovAplikaci();

private:
    QMenu* aplikace();
    QMenu* upravy();
    QMenu* zobrazeni(std::function<Nastaveni*()> nastaveni);
    QMenu* okno();
    QMenu* napoveda();

    Akce akce_;
    QList<QMenu*> nabidky_;
    QAction* ukonceni_ = nullptr;
    QAction* aktualizace_ = nullptr;
};

}  // namespace kvelo
