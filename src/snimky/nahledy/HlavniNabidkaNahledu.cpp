#include "HlavniNabidkaNahledu.h"

#include "core/Nastaveni.h"
#include "ui/library/KNKnihovnaView.h"
#include "ui/library/KnihovnaOkno.h"
#include "ui/okna/HlavniMenu.h"

#include <QMainWindow>

namespace kvelo {

void dejHlavniNabidku(QMainWindow& okno, Scena& scena) {
    // With the appearance items, as the application's windows have them.
    auto menu = std::make_shared<HlavniMenu>(
        std::function<Nastaveni*()>([] { return &Nastaveni::shared(); }), HlavniMenu::Akce{});
    menu->pridejDo(&okno);
    // The scene ends its widget first, then the menus it showed.
    scena.drzi.push_back(std::move(menu));
}

std::unique_ptr<QMainWindow> vOknuKnihovny(std::unique_ptr<KNKnihovnaView> obsah, Scena& scena) {
    auto okno = std::make_unique<KnihovnaOkno>(obsah.release());
    dejHlavniNabidku(*okno, scena);
    return okno;
}

}  // namespace kvelo
