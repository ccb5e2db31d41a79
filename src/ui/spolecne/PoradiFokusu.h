#pragma once

#include <QList>

class QButtonGroup;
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

// Makes the chosen button of an exclusive group the group's one stop of Tab
// (the first button while none is chosen), as the choice changes too: Tab
// comes into a choice on what is chosen, and the arrows move inside it.
void jednaZastavka(QButtonGroup& skupina);

}  // namespace kvelo
