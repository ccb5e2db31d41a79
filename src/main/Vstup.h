#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// The program entry: stores the arguments, chooses the first mode of the
// table of modes (TabulkaRezimu.h) that the command line names, and runs it
// after its guard, when its value and the rest of the command line are its
// own (anything else gets the usage and status 2); without one it is the
// tray application. Returns (or exits with) 0 on success, 1 on failure, 2
// on a usage error or a refusal, and the own status of the modes that give
// one (the device-switch test's 3 when its timeline is clean but the
// recorded content could not be verified).
// `snimky` is the snapshot mode, which only the renders' library carries
// (kvelo-snimky.so); without it "--snimky" ends with status 1 after its guard.
int vstup(int& argc, char** argv, int (*snimky)(int&, char**) = nullptr);

// The command-line arguments, the program path first, as the entry stored them.
const QStringList& argumenty();

// The element right after the first occurrence of the option; empty when the
// option is absent or last.
QString hodnota(const QString& volba);

// An option's value read as a 32-bit signed decimal integer: digits with an
// optional sign, nothing around them; none for anything else.
std::optional<qint32> celeCislo(const QString& text);

}  // namespace kvelo
