#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace kvelo {

// The label of a setting's control, given once: shown beside the control and
// set as its accessible name, so a screen reader says what the eye reads.
QLabel* popisekOvladace(const QString& popis, QWidget* ovladac, QWidget* rodic);

// A row of a settings tab: the control beside its label, in a widget of its
// own that can be hidden as a whole.
QWidget* radekNastaveni(const QString& popis, QWidget* ovladac, QWidget* rodic);

}  // namespace kvelo
