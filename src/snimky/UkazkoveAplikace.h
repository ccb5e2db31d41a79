#pragma once

#include <QByteArray>
#include <QTemporaryDir>

namespace kvelo {

// The call applications the samples name (Google Chrome, Zoom, Teams for
// Linux, GNOME's Calls, Skype) and the AI clients that have a desktop entry
// (Claude, ChatGPT, Cursor, Visual Studio Code, LM Studio), installed for
// the renders as desktop entries with
// icons of their own in a temporary folder put first among the XDG data
// folders; the windows find them as they find installed ones, by the names
// the desktop knows call detection's identifiers by. So the renders show
// the applications' names and icons whatever this machine has installed.
// Main thread; the folder and the variable are put back at the end.
class UkazkoveAplikace {
public:
    UkazkoveAplikace();
    ~UkazkoveAplikace();
    UkazkoveAplikace(const UkazkoveAplikace&) = delete;
    UkazkoveAplikace& operator=(const UkazkoveAplikace&) = delete;

private:
    QTemporaryDir slozka_;
    QByteArray predtim_;
    bool bylaNastavena_;
};

}  // namespace kvelo
