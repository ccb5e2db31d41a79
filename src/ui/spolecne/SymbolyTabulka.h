#pragma once

#include <QStringList>

// The symbol table seen from its tests: the names it knows, and the names
// views asked for that it does not (each of which shows an empty box).
namespace kvelo {

QStringList nazvySymbolu();

// Every unknown name asked for since the program started, sorted. Views
// draw on the interface's thread; so is this read.
QStringList neznameSymboly();

}  // namespace kvelo
