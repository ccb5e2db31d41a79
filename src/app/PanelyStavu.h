#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// The windows the central state object opens beside the popover: the
// floating call-offer panel, the question panel of a running recording, the
// permission window, and whether the popover is on screen. The interface
// installs each view at start (nastav); until it does, and in every test,
// the requests are only noted in zaznamPanelu(), so the state object's rules
// can be checked without widgets.
namespace kvelo {

// One view: how it is shown and hidden.
struct PohledPanelu {
    std::function<void()> ukaz;
    std::function<void()> skryj;
};

// The offer panel for AppStav::nabidka().
namespace NabidkaPanel {
void nastav(PohledPanelu pohled);
// Shows the panel; while offers of the offered application are postponed,
// logs so and declines the call instead. Main thread.
void ukaz();
void skryj();
}  // namespace NabidkaPanel

// The question panel for AppStav::dotaz().
namespace DotazPanel {
void nastav(PohledPanelu pohled);
void ukaz();
void skryj();
}  // namespace DotazPanel

// The permission window; only the production run on real data opens it.
namespace OknoPovoleni {
void nastav(std::function<void()> otevri);
void otevri();
}  // namespace OknoPovoleni

// Whether the popover is on screen (false while none is installed).
namespace Popover {
void nastav(std::function<bool()> jeVidet);
bool jeVidet();
}  // namespace Popover

// The offer panel's one-hour postponement, per bundle identifier.
namespace LiOdlozeni {
QHash<QString, QDateTime>& doKdy();
// True while the application's postponement lies in the future; an expired
// one is removed.
bool jeOdlozeno(const QString& bundleID);
}  // namespace LiOdlozeni

// What was asked of views that are not installed: "nabidka.ukaz",
// "nabidka.skryj", "dotaz.ukaz", "dotaz.skryj", "povoleni.otevri". Main
// thread.
QStringList& zaznamPanelu();

}  // namespace kvelo
