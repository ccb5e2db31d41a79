#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// The outcome of one run of a child program.
struct VysledekSpusteni {
    // The exit status (the signal number when a signal ended it); -1 when the
    // program was not started, -2 when the time limit ran out.
    int kod = 0;
    QString vystup;  // standard output, UTF-8 with invalid bytes replaced
    QString chyby;   // standard error, or the runner's own message
};

// Runs `program` (a path used as given, never looked up) with `argumenty`,
// feeding `vstup` to its standard input, in `adresar` when given, and waits
// for it. The child gets this process's environment without the variables of
// a calling AI agent and with a fixed search path (cisteProstredi), no other
// descriptor of this process, and is registered in PodrizeneProcesy while it
// runs. After `limit` seconds it is asked to terminate, killed 5 s later, and
// the call returns at most 5 s after that (plus up to 10 s for output that a
// grandchild keeps open). Blocks the calling thread: never call it on the main
// thread. Never throws.
VysledekSpusteni spust(const QString& program, const QStringList& argumenty = {},
                       const std::optional<QString>& vstup = std::nullopt, double limit = 600,
                       const std::optional<QString>& adresar = std::nullopt);

// "/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin:" and ~/.local/bin: the only
// search path a child gets, whatever this process was started with.
QString pevnaCestaHledani();

// This process's environment as "NAME=value" entries, without
// ANTHROPIC_API_KEY, CLAUDECODE and every CLAUDE_CODE_ variable, and with
// PATH set to pevnaCestaHledani().
QStringList cisteProstredi();

}  // namespace kvelo
