#pragma once

#include <QList>

class QWidget;

namespace kvelo {

// The widgets under `koren` that Tab reaches, in the order their layouts
// show them, top to bottom and left to right, into scrolled contents too.
QList<QWidget*> poradiFokusu(QWidget* koren);

// Chains the widgets under `koren` that Tab reaches in the order their
// layouts show them, top to bottom. Qt appends a widget made later to the
// end of the window's focus chain, wherever it shows: a row added to a list
// after the window opened would otherwise be reached last.
void seradFokus(QWidget* koren);

}  // namespace kvelo
