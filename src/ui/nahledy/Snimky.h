#pragma once

#include "Vykresleni.h"

#include <QList>
#include <QString>

namespace kvelo {

class AppStav;

// The tray item in each of its states, one row per state, on a light and on
// a dark sheet: "lista-ikona-svetla.png" and "lista-ikona-tmava.png", 120 by
// 208 device-independent pixels each, painted at twice that. A sheet that
// cannot be written is logged and named in its Snimek.
QList<Snimek> vyrobNahledyIkony(const QString& slozka);

// Every generator in turn into `slozka`: the tray item's sheets, then every
// screen of the registry in light and dark. What each painted, in order.
// Main thread only.
QList<Snimek> vyrobSnimky(const QString& slozka, AppStav& stav);

}  // namespace kvelo
