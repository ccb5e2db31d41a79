#pragma once

#include <QString>

// The command-line modes of the start-up housekeeping, each one entry
// function that the dispatch calls once its option matched and its data
// guard passed; each returns the process's exit status.
namespace kvelo {

// "--hlidac <pid>": the crash watchdog of the application `pid`.
int rezimHlidace(const QString& pid);

// "--co-pri-startu": prints what the next start would do.
int rezimCoPriStartu();

// "--zkontroluj-aktualizace [--instalovat] [--zaneprazdnena <s>]": the
// headless update check.
int rezimAktualizaci();

// "--vypni-spousteni": switches launch at login off.
int rezimVypniSpousteni();

}  // namespace kvelo
