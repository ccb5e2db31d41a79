#pragma once

#include "core/OmezenyProud.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>

namespace kvelo {

// A child process could not be started; `what()` is the system's reason.
class ChybaSpusteni : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One running child process with pipes on its standard input, output and
// error. The program path is used as given, never looked up in a search path;
// the child gets exactly the environment passed and no other descriptor of
// this process.
//
// The child is addressed through a process descriptor (pidfd), so a signal
// can never reach another process that later got the same process id. Both
// output pipes are read as data arrives and the input is fed in portions, so
// a child never blocks on a full pipe whatever the sizes.
//
// One thread drives the pipes and waits (cekejDo, doctiDo); any thread may
// ask whether it runs and signal it. Destroying a child that still runs
// kills it, and the process is always reaped, so no zombie is left behind.
//
// The child is killed when this process ends in any way, a crash or SIGKILL
// included, so no recogniser keeps running beside the work that the next
// start does again. The kernel ties this to the thread that started the
// child, not the process: that thread must outlive the child, as every
// runner's does by waiting for it.
class PodrizenyProces {
public:
    // Where the child's standard error goes: its own pipe, or the pipe of
    // standard output, interleaved as the child writes (chyby() stays empty).
    enum class Vystupy { oddelene, spojene };

    // Whether the child stays in this process's group or leads a group of
    // its own, which posliSignalSkupine reaches with every helper it starts.
    enum class Skupina { rodice, vlastni };

    // Starts the child. `vstup` is written to its standard input, which is
    // then closed; without it the child reads the end of its input at once.
    // Throws ChybaSpusteni when the program cannot be started (missing, not
    // executable, a working folder that does not exist).
    PodrizenyProces(const QString& program, const QStringList& argumenty,
                    const QStringList& prostredi, const std::optional<QString>& adresar,
                    const std::optional<QByteArray>& vstup, Vystupy vystupy = Vystupy::oddelene,
                    Skupina skupina = Skupina::rodice);
    ~PodrizenyProces();

    PodrizenyProces(const PodrizenyProces&) = delete;
    PodrizenyProces& operator=(const PodrizenyProces&) = delete;

    // How a runner ends a child that ran out of time: seconds it waits after
    // SIGTERM, then after SIGKILL, and then for the rest of the output.
    static constexpr double poTerminaci = 5;
    static constexpr double poZabiti = 5;
    static constexpr double naDocteni = 10;

    pid_t pid() const { return pid_; }

    // Any thread. False once the child has ended (whether or not it has been
    // collected yet).
    bool bezi() const;

    // Any thread. False when the child no longer exists.
    bool posliSignal(int signal) const;

    // Any thread. For a child of Skupina::vlastni: the signal to every
    // process of its group. Only until the child is collected: until then
    // its id, which is the group's, cannot name another group (and a
    // collection racing the call leaves the id with the group while any of
    // its helpers lives). False when the group no longer exists or the child
    // was collected.
    bool posliSignalSkupine(int signal) const;
    bool vlastniSkupina() const { return vlastniSkupina_; }

    // Every output stream is bounded, so that no child, a tool gone wrong
    // or one that writes without end, can take this process's memory:
    // standard output keeps its first nejvysVystupu bytes, and a child that
    // writes more has written what no caller here reads; standard error
    // keeps its last nejvysChyb bytes, which logs and messages show, however
    // much the child writes. A caller that expects more, or only needs the
    // end, sets the stream's own bound before the first wait. A stream that
    // passes its bound is closed, so a child that writes on gets SIGPIPE,
    // and presahl() tells the runner, which ends the child and fails the
    // run.
    static constexpr qsizetype nejvysVystupu = 1024 * 1024;
    static constexpr qsizetype nejvysChyb = 64 * 1024;
    void omezVystup(MezProudu mez) { vystup_.nastavMez(mez); }
    void omezChyby(MezProudu mez) { chyby_.nastavMez(mez); }
    bool vystupPresahl() const { return vystup_.presahl(); }
    bool presahl() const { return vystup_.presahl() || chyby_.presahl(); }
    // For a run that failed so: which stream passed which bound, in words.
    QString popisPresahu() const;

    // Called with every portion of standard error as it arrives, on the
    // thread that drives the pipes. Set it before the first wait.
    void naChyby(std::function<void(const QByteArray&)> volani) { naChyby_ = std::move(volani); }

    // Moves data on the pipes until the child has ended (and collects it) or
    // `konec` comes, a reading of Hodiny::monotonni(); true when it has ended.
    bool cekejDo(double konec);

    // Like cekejDo, but false also as soon as a stream passed its bound: a
    // child that ignores its closed pipe would otherwise run on to `konec`.
    bool cekejVMezichDo(double konec);

    // Like cekejDo, but leaves the ended child uncollected, so that its
    // group can still be signalled; true when it has ended.
    bool skoncilDo(double konec);

    // Reads both output pipes to their end or until `konec`, whichever comes
    // first; a grandchild may keep them open after the child ended. True when
    // both reached their end.
    bool doctiDo(double konec);

    // After cekejDo returned true: the exit status, or the number of the
    // signal that ended the child.
    int kod() const { return kod_; }
    // After cekejDo returned true: a signal ended the child.
    bool signalem() const { return signalem_; }

    // What is kept of standard output and of standard error (OmezenyProud).
    QByteArray vystup() const { return vystup_.data(); }
    QByteArray chyby() const { return chyby_.data(); }

private:
    // One round of poll over the pipes and the process descriptor.
    void pumpuj(double konec, bool sledovatKonec, bool sbirat = true);
    void zapisVstup();
    void prectiPipe(int& fd, OmezenyProud& cil, bool chybovy);
    void sesbirej();

    pid_t pid_ = -1;
    int pidfd_ = -1;
    int vstupFd_ = -1;
    int vystupFd_ = -1;
    int chybyFd_ = -1;
    QByteArray vstup_;
    qsizetype vstupOdeslano_ = 0;
    OmezenyProud vystup_{MezProudu::zacatek(nejvysVystupu)};
    OmezenyProud chyby_{MezProudu::konec(nejvysChyb)};
    std::function<void(const QByteArray&)> naChyby_;
    std::atomic<bool> sesbiran_ = false;
    bool vlastniSkupina_ = false;
    int kod_ = -1;
    bool signalem_ = false;
};

// For a new child between its fork (or clone) and exec, so only
// async-signal-safe calls: has the kernel kill it when the thread that
// created it ends, and ends it at once when `rodic` (the parent's getpid()
// taken before the fork) is already gone. False, with errno, when the kernel
// refused.
bool skonciSRodicem(pid_t rodic);

}  // namespace kvelo
