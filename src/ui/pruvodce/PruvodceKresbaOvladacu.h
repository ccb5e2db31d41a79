#pragma once

#include <QColor>

class QWidget;

// What the guide's own controls paint with. Each control is an ordinary Qt
// button read by assistive technology as what it is, painted in the guide's
// look in every state (pressed, disabled at 0.45, keyboard focus with a
// 3-pixel ring).
namespace kvelo {

// White or black at an opacity, the same in either scheme.
QColor pruvodceBila(qreal pruhlednost);
QColor pruvodceCerna(qreal pruhlednost);

// Whether a control has the keyboard's focus: a click does not take it (the
// controls take focus by Tab only), so focus means the keyboard's.
bool pruvodceMaFokus(const QWidget& w);

}  // namespace kvelo
