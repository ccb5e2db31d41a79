#pragma once

#include "app/nastaveni/ModelNastaveni.h"
#include "core/UlozeneNastaveni.h"

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QPoint>

#include <functional>
#include <optional>

class QActionGroup;
class QStackedWidget;
class QToolBar;

namespace kvelo {

// The settings window: a toolbar of one exclusive action per tab over the
// tabs' stack. The title names the shown tab and the application; the
// window takes the tab's size (600 wide, the AI tab 600 × 640, the others
// their own height), again whenever the tab's content changes, never taller
// than the screen leaves room for (the tab then scrolls), and cannot be
// resized. Ctrl+Tab, Ctrl+PgDn and their Shift and PgUp forms go to the
// next or previous tab, Alt with a digit to that tab; Escape and Ctrl+W
// close it. Main thread.
class NastaveniOkno : public QMainWindow {
    Q_OBJECT

public:
    NastaveniOkno(ModelNastaveni& model, KNZalozka zalozka, QWidget* rodic = nullptr);

    KNZalozka zalozka() const { return zalozka_; }
    void ukaz(KNZalozka zalozka);
    // The toolbar action of a tab.
    QAction* akce(KNZalozka zalozka) const;
    QWidget* obsah(KNZalozka zalozka) const;
    // The title of a tab's window.
    static QString titulek(KNZalozka zalozka);
    // Fits the window as on a screen whose free area is `vyska` high: the
    // renders' offscreen screen is smaller than a desktop's.
    void predstavVyskuObrazovky(int vyska);

    // Takes the place stored in `ulozene` (PolozkyNastaveni::oknoNastaveni)
    // where the window still fits there whole, else the centre of the
    // screen, and stores it there at every close.
    void pamatujPolohu(UlozeneNastaveni ulozene);

protected:
    void closeEvent(QCloseEvent* udalost) override;
    void keyPressEvent(QKeyEvent* udalost) override;
    void showEvent(QShowEvent* udalost) override;
    bool eventFilter(QObject* objekt, QEvent* udalost) override;
    bool focusNextPrevChild(bool dalsi) override;

private:
    void prizpusobVelikost();
    void posun(int o);
    void pridejZkratku(const QList<QKeySequence>& klavesy, std::function<void()> akce);

    KNZalozka zalozka_;
    std::optional<UlozeneNastaveni> poloha_;
    QActionGroup* akce_;
    QToolBar* lista_;
    QStackedWidget* zasobnik_;
    // Each tab's content, inside the scrolling page of the stack.
    QList<QWidget*> obsahy_;
    bool prizpusobuje_ = false;
    std::optional<int> vyskaObrazovky_;
};

// The AI tab's content; until the connection panel is built in, a widget
// that says so.
QWidget* vytvorPripojitAI(ModelNastaveni& model, QWidget* rodic);

// The one settings window of the run. Main thread.
namespace OknoNastaveni {

// Opens it on the first tab, or brings the open one forward unchanged.
void otevri(ModelNastaveni& model);
// The window once made, or none.
NastaveniOkno* okno();

}  // namespace OknoNastaveni

}  // namespace kvelo
