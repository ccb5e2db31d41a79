#pragma once

#include "app/pruvodce/PruvodceModel.h"
#include "app/pruvodce/PruvodceOkno.h"

#include <QRect>

#include <functional>
#include <optional>

class QWidget;

namespace kvelo {

class PruvodceView;

// The guide's one window: opened by itself at start while it is due, on
// request from the menus, brought forward when it is already open; a fresh
// model for every opening, kept current while the window is used, told to
// stop when the window closes or the application quits. Main thread.
namespace PruvodceOkno {

// What the window needs of the application besides the services.
struct Napojeni {
    // Where the tray item is on screen; the finished guide shrinks into it
    // (or fades out where none is known).
    std::function<std::optional<QRect>()> cilZavreni;
    // Opens the library at the test recording's transcript.
    std::function<void(const VysledekZkusebniNahravky&)> onOtevritPrepis;
};

// The automatic opening at start: while the guide is due and has opened by
// itself fewer than maxAutomatickych times, counts the opening and opens;
// only the first one takes the focus. True when it opened.
bool otevriPokudJeTreba(PruvodceSluzby sluzby, Napojeni napojeni);

// Opens the window at `zacatek` (else where the user left it; a finished
// guide from the beginning), or raises the open one and ignores the rest.
void otevri(PruvodceSluzby sluzby, std::optional<PruvodceKrok> zacatek, Napojeni napojeni,
            bool aktivovat = true);

// At quit: the open guide stops its metering, checks and test recording.
void ukonciSAplikaci();

// The open window, its content and its model; none while closed.
QWidget* okno();
PruvodceView* view();
PruvodceModel* model();

}  // namespace PruvodceOkno
}  // namespace kvelo
