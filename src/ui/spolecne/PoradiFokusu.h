#pragma once

class QWidget;

namespace kvelo {

// Chains the widgets under `koren` that Tab reaches in the order their
// layouts show them, top to bottom. Qt appends a widget made later to the
// end of the window's focus chain, wherever it shows: a row added to a list
// after the window opened would otherwise be reached last.
void seradFokus(QWidget* koren);

}  // namespace kvelo
