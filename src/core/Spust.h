#pragma once

#include "core/PodrizenyProces.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kvelo {

// The runner's code for a child whose output passed its bound
// (PodrizenyProces): it was ended, and what it wrote is not all it meant to.
constexpr int kodPresahu = -4;

// The outcome of one run of a child program.
struct VysledekSpusteni {
    // The exit status (the signal number when a signal ended it); -1 when the
    // program was not started, -2 when the time limit ran out, kodPresahu
    // when an output passed its bound.
    int kod = 0;
    QString vystup;  // standard output, UTF-8 with invalid bytes replaced
    // Standard error (its last 64 kB, from a line's start, when it was
    // longer), or the runner's own message.
    QString chyby;
};

// Runs `program` (a path used as given, never looked up) with `argumenty`,
// feeding `vstup` to its standard input, in `adresar` when given, and waits
// for it. The child gets this process's environment without the variables of
// a calling AI agent and with a fixed search path (cisteProstredi), no other
// descriptor of this process, and is registered in PodrizeneProcesy while it
// runs. After `limit` seconds, or as soon as an output passes its bound, it is
// asked to terminate, killed 5 s later, and the call returns at most 5 s after
// that (plus up to 10 s for output that a grandchild keeps open). Blocks the calling thread: never
// call it on the main thread. Never throws.
VysledekSpusteni spust(const QString& program, const QStringList& argumenty = {},
                       const std::optional<QString>& vstup = std::nullopt, double limit = 600,
                       const std::optional<QString>& adresar = std::nullopt);

// Like spust without input, for a program whose standard output is data,
// not text: `data` gets it as written, up to `nejvic` bytes, and `vystup`
// stays empty. A program that writes more is ended and the run fails with
// kodPresahu.
VysledekSpusteni spustSDaty(const QString& program, const QStringList& argumenty, qsizetype nejvic,
                            double limit, QByteArray& data);

// Like spust, for a program that may leave helpers of its own running: the
// child leads a process group of its own, gets `prostredi` ("NAME=value"
// entries) as its whole environment and nothing on its standard input. When
// `limit` runs out the whole group is asked to terminate and killed
// `poTerminaci` seconds later, so that nothing of the run goes on working
// after the call has reported its failure.
VysledekSpusteni spustSkupinu(const QString& program, const QStringList& argumenty,
                              const QStringList& prostredi, double limit, double poTerminaci);

// Ends a child of Skupina::vlastni that ran out of time, with every process
// of its group: SIGTERM, `poTerminaci` seconds, SIGKILL, and collects it.
// The thread that drives its pipes.
void ukonciSkupinu(PodrizenyProces& proces, double poTerminaci);

// The variables of a calling AI agent that a runner keeps from its
// children: these names, and with `predponaClaudeCode` every name that
// begins with "CLAUDE_CODE_". Each runner removes its own set: what one
// child must not inherit another needs (the access key of a user signed in
// to claude through it, the AI connection's claude runs).
struct PromenneAgenta {
    QStringList nazvy;
    bool predponaClaudeCode = false;

    bool odebira(const QString& nazev) const;
};

// spust's set: the access key, CLAUDECODE and every CLAUDE_CODE_ name; any
// other name, one that merely begins with "CLAUDE" too, is passed on.
const PromenneAgenta& promenneAgenta();

// Starts a child the way every runner does: the clean environment without
// `odebrat`, `vstup` fed to its standard input (none: the end of input at
// once), in `adresar` when given, and registered in PodrizeneProcesy; its
// runner removes it. Throws ChybaSpusteni when the program cannot be
// started.
std::shared_ptr<PodrizenyProces> zacniDite(
    const QString& program, const QStringList& argumenty, const std::optional<QString>& vstup,
    const std::optional<QString>& adresar,
    PodrizenyProces::Skupina skupina = PodrizenyProces::Skupina::rodice,
    const PromenneAgenta& odebrat = promenneAgenta());

// "/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin:" and ~/.local/bin: the only
// search path a child gets, whatever this process was started with. It holds
// the prefixes a Linux system installs programs under; no package manager
// here keeps its own prefix beside them.
QString pevnaCestaHledani();

// This process's environment as "NAME=value" entries, without the variables
// of `odebrat` and with PATH set to pevnaCestaHledani(). Every child runner
// gives its children this one.
QStringList cisteProstredi(const PromenneAgenta& odebrat);

}  // namespace kvelo
