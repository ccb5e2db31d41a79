#pragma once

#include "app/nastaveni/ModelNastaveni.h"

#include <QMainWindow>

#include <functional>

class QActionGroup;
class QStackedWidget;

namespace kvelo {

// The settings window: a toolbar of one exclusive action per tab over the
// tabs' stack. The title follows the shown tab; the window takes the tab's
// size (600 wide, the AI tab 600 × 640, the others their own height) and
// cannot be resized. Main thread.
class NastaveniOkno : public QMainWindow {
    Q_OBJECT

public:
    NastaveniOkno(ModelNastaveni& model, KNZalozka zalozka, QWidget* rodic = nullptr);

    KNZalozka zalozka() const { return zalozka_; }
    void ukaz(KNZalozka zalozka);
    // The toolbar action of a tab.
    QAction* akce(KNZalozka zalozka) const;
    QWidget* obsah(KNZalozka zalozka) const;

    // Takes the place stored under "KveloNastaveni" in `domena`, else the
    // centre of the screen, and stores it there at every close.
    void pamatujPolohu(DomenaNastaveni& domena);

protected:
    void closeEvent(QCloseEvent* udalost) override;

private:
    void prizpusobVelikost();

    KNZalozka zalozka_;
    DomenaNastaveni* poloha_ = nullptr;
    QActionGroup* akce_;
    QStackedWidget* zasobnik_;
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
