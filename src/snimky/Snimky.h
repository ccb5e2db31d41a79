#pragma once

#include "snimky/nahledy/Nahled.h"
#include "snimky/nahledy/Vykresleni.h"

#include <QList>
#include <QString>

// The renders that run over the substitutes (src/nahrady): the first-run
// guide's steps and window, whose model here gets stand-in services and
// sample data. They stand above the views, beside the program's modes, so
// that no view reaches below the controller; with them, the whole registry
// and the snapshot mode's generator.
namespace kvelo {

class AppStav;

// The guide's step columns and building blocks, and its last four steps.
QList<Nahled> nahledyPruvodce();
QList<Nahled> nahledyPruvodceKroku();
// The guide's whole window: a scene for each step, then the variants.
QList<Nahled> nahledyOknaPruvodce();
QList<Nahled> nahledyVariantPruvodce();

// Every screen in every sample state, surface by surface in the snapshot
// mode's order; the tray's surfaces show the published state of `o` and
// answer through its controllers, which must outlive the entries.
QList<Nahled> nahledy(AppStav& o);

// The guide's whole window at each step and in its variants, light and
// dark ("pruvodce-<scene>-<scheme>.png"), and "pruvodce-prehled.png": the
// eight steps at half their size, light above dark, four to a row. Main
// thread only.
QList<Snimek> vyrobNahledyPruvodce(const QString& slozka);

// Every generator in turn into `slozka`: the tray item's sheets, the tray's
// popover and panels, then the other screens of the registry in light and
// dark, surface by surface. What each painted, in order. Main thread only.
QList<Snimek> vyrobSnimky(const QString& slozka, AppStav& o);

}  // namespace kvelo
