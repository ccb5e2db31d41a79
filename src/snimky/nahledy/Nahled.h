#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kvelo {

class ZverejnenyStav;
class AppStav;

// One screen in one sample state, ready to be painted: the widget, built
// over its sample data and put into that state, and what it needs while it
// lives.
struct Scena {
    Scena() = default;
    Scena(const Scena&) = delete;
    Scena& operator=(const Scena&) = delete;
    // The widget goes first, then what it showed, newest first: a sample
    // library or a switch is put back only after no view reads it.
    ~Scena() {
        pohled.reset();
        while (!drzi.empty()) {
            drzi.pop_back();
        }
    }

    std::unique_ptr<QWidget> pohled;
    // The size it is painted at; empty: its own size once shown.
    QSize velikost;
    // True once the view has read what it shows (a library read in the
    // background); none: at once.
    std::function<bool()> pripraveno;
    // What happens after it is shown and ready, before it is painted (a find
    // bar opened, a match stepped to).
    std::function<void()> poZobrazeni;
    // A window's title, asked for when it is painted: the render shows the
    // widget as a window under a drawn title bar with this title, with
    // rounded corners. None: the widget alone (a panel, a popover, a
    // window's content).
    std::function<QString()> titulekOkna;
    // Painted as a card with this corner radius on a backdrop, as the tray's
    // popover and panels float over the desktop; none: as it is.
    std::optional<qreal> karta;
    // How long its fades and scrolls take to settle before it is painted.
    int usazeniMs = 0;
    // What the scene keeps alive or puts back when it ends.
    std::vector<std::shared_ptr<void>> drzi;
};

// An entry of the registry: a screen's name and the sample state it is
// shown in. `vyrob` builds a fresh scene each time (once per colour
// scheme), on the main thread.
struct Nahled {
    QString obrazovka;
    QString stav;
    std::function<std::unique_ptr<Scena>()> vyrob;
};

// Runs `akce` when the last copy of the result is dropped: a scene's way to
// put shared state back after its widget is gone.
std::shared_ptr<void> poKonci(std::function<void()> akce);

// The state object and the tray's preview switches as an idle application
// has them: where every popover scene starts from.
void necinnyStav(ZverejnenyStav& stav);

// The entries of one surface each (Nahledy*.cpp); the first-run guide's,
// which run over the substitutes, and the whole registry are in
// snimky/Snimky.h.
QList<Nahled> nahledyPopoveru(AppStav& o);
QList<Nahled> nahledyPanelu(AppStav& o);
QList<Nahled> nahledyKnihovny();
QList<Nahled> nahledyDetailu();
QList<Nahled> nahledyAI();
QList<Nahled> nahledyModelu();
QList<Nahled> nahledyPovoleni();
QList<Nahled> nahledyHlasitehoPanelu();
QList<Nahled> nahledyHlaseni();
QList<Nahled> nahledyNastaveni();

}  // namespace kvelo
