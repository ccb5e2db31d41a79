#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// The own floating notice panel: an important message when notifications
// would not arrive. At most one is on screen; a new message replaces it. It
// never takes the focus, stays above other windows and on every workspace,
// and never closes by itself. Main thread only.
namespace kvelo::HlasityPanel {

void ukaz(const QString& titulek, const QString& text);
void zavri();
// The panel on screen, or none.
QWidget* panel();

// Where a panel of `velikost` goes in the screen's available area: its right
// edge 16 px from the area's right edge, its top 12 px below the area's top.
QPoint umisteni(const QRect& dostupna, const QSize& velikost);

}  // namespace kvelo::HlasityPanel
