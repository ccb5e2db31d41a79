#pragma once

#include <QIcon>

namespace kvelo {

// The application's icon for its windows, drawn from the mark at whatever
// size a panel, a task switcher or a title bar asks for, rather than a
// smaller picture scaled up. The X server is offered the icon theme's sizes.
QIcon ikonaAplikace();

}  // namespace kvelo
