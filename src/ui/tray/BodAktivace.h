#pragma once

#include <QPoint>

#include <optional>

// Where the panel says its tray item was clicked. A StatusNotifierItem panel
// tells no item rectangle, only the click's point in Activate(x, y), and
// Qt's tray passes the activation on without it: the point's one trace is
// the tray's debug line ("x y"), written just before the activation signal.
// This reads that line, keeps its point and shows no tray debug line unless
// the user's logging rules asked for them. Main thread.
namespace kvelo::BodAktivace {

// Starts listening; once, before the tray item is shown.
void zapoj();

// The point of the activation just announced, in screen pixels, once:
// a second call, or one after an activation without a point (an XEmbed
// tray's), gives none.
std::optional<QPoint> vezmi();

}  // namespace kvelo::BodAktivace
