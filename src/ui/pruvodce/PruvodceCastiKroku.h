#pragma once

#include <QString>

class QVBoxLayout;
class QWidget;

// Pieces the steps share beside the building blocks:
//
// - pruvodceOdsazeni(widget, vlevo, vpravo): the widget with side insets.
// - pruvodceSloupec(widget, mezera): a column without margins on a widget.
// - pruvodceTitulekKarty(text): a card's one-line title, 13 semibold.
// - pruvodceKrokSeStopou(krok, nadpis, horni, stopa, poznamky): the column of
//   the microphone and computer-sound steps: the heading, 20 below it a card
//   of the upper part, a divider and the level row, 20 below the notes.
namespace kvelo {

class PruvodceNadpis;
class PruvodceObmena;
class PruvodceRadekStopy;
class PruvodceSazba;

QWidget* pruvodceOdsazeni(QWidget* widget, int vlevo, int vpravo);
QVBoxLayout* pruvodceSloupec(QWidget* widget, int mezera = 0);
PruvodceSazba* pruvodceTitulekKarty(const QString& text);
void pruvodceKrokSeStopou(QWidget& krok, PruvodceNadpis* nadpis, QWidget* horni,
                          PruvodceRadekStopy* stopa, PruvodceObmena* poznamky);

}  // namespace kvelo
