#pragma once

#include <QStringList>

namespace kvelo {

// "--simuluj-spolehlivost disk|ticho|schuzky|prerus …": replays one failure
// that users fear through the real recording, detection and processing code
// over the separated data, prints what the system decided, one line at a
// time, and ends with a line that begins "VYSLEDEK ". `argumenty` are those
// after the option, the scenario's name first. The exit status: 0 the
// expected result holds, 1 it does not or a file failed, 2 a usage error.
// Needs a Qt application object.
int simulujSpolehlivost(const QStringList& argumenty);

}  // namespace kvelo
