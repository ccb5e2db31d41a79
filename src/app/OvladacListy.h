#pragma once

#include <QObject>

#include <functional>

namespace kvelo {

// Where the user reaches the application from outside its windows: the
// tray's popover, which becomes a window of its own when the desktop shows
// no tray item, and what starting Kvelo again while it runs opens. Main
// thread.
class OvladacListy final : public QObject {
public:
    // `ukazPopover` shows the tray's popover, as a window when there is no
    // tray item; taking the keyboard when it is told to.
    explicit OvladacListy(std::function<void(bool aktivovat)> ukazPopover,
                          QObject* rodic = nullptr);

    // The tray item has been made: without a tray to show it in, the user is
    // told where the popover went, and it opens once the launch sequence has
    // run; beside the guide, which keeps the keyboard.
    void priStartu(bool listaDostupna);
    // Kvelo was started again while it runs: opens the library window
    // (unless the guide is open, which stays in front) when asked, else the
    // popover, the only way back to a closed popover without a tray item.
    void znovuSpusteno(bool knihovna);

private:
    std::function<void(bool)> ukazPopover_;
};

}  // namespace kvelo
