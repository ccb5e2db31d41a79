#pragma once

#include "Vykresleni.h"

#include <QList>
#include <QString>

namespace kvelo {

class ZverejnenyStav;
class AppStav;

// The tray item in each of its states, one row per state, on a light and on
// a dark sheet: "lista-ikona-svetla.png" and "lista-ikona-tmava.png", 120 by
// 208 device-independent pixels each, painted at twice that. A sheet that
// cannot be written is logged and named in its Snimek.
QList<Snimek> vyrobNahledyIkony(const QString& slozka);

// The library window and the settings window, each under its menu bar, over
// the sample library (KNUkazka), written into the test folders that
// KVELO_KNIHOVNA and KVELO_PODPORA name, each state light and dark:
// "knihovna-", the search ("knihovna-hledani-", light only), the processing
// list, an empty
// transcript, a transcript not downloaded yet, the failed recording's
// details, the versions sheet, an empty library ("prazdna-") with its empty
// Projects tab, and the five settings tabs plus the naming through claude
// ("nastaveni-"). Without sample data only the library as it is and the
// settings tabs. The library's date rules are checked first; a failure goes
// to the log and standard error. The recordings in processing that `stav`
// publishes, the transcripts folder and the project list are put back; the
// samples and their two versions stay, and a later run replaces them. What
// it painted, in order; `prohlidka`, when given, sees each widget as it was
// painted. Main thread only.
QList<Snimek> vyrobNahledyKnihovny(const QString& slozka, ZverejnenyStav& stav,
                                   const std::function<void(QWidget&, Schema)>& prohlidka = {});

// The tray's popover in each of its states and its question and offer
// panels, light and dark, over the tray's sample transcripts saved into the
// transcripts folder for the while (UkazkyListy). The empty popover only
// when the library holds no transcript, the hovered row only when it holds
// two. Leaves the published state of `o` and the preview switches idle and logs how many files
// it wrote. Main thread only.
QList<Snimek> vyrobNahledyListy(const QString& slozka, AppStav& o);

}  // namespace kvelo
