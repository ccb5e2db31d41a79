#pragma once

#include <QString>

namespace kvelo {

// The guard of the command-line modes and of the application: when the run
// may not go ahead, writes "Kvelo " + option + ": " + the reason ("Kvelo: "
// and the reason for the application, which has no option) to standard error
// and ends the process with status 2. `vzdy` applies it to the production
// build as well.
void vyzadujOddelenaData(const QString& volba, bool vzdy);

}  // namespace kvelo
