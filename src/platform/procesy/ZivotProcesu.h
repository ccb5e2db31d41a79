#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// The life of other processes that are not this process's children: whether
// one still runs, whether it is still the same run, waiting for its end, and
// starting one that is nobody's child.
namespace kvelo::ZivotProcesu {

// The id of the running kernel's boot; empty when it cannot be read. A new
// boot gives a new id, so a process id stored before it names nothing now.
QString bootId();

// When the process started, in clock ticks since the boot; nothing when it
// has ended or cannot be read. A process id taken over by a new process
// gives another value.
std::optional<qint64> startProcesu(qint32 pid);

// When the process started, on the wall clock: its start since the boot
// added to the boot's time (btime of /proc/stat). Nothing when it has ended
// or cannot be read.
std::optional<QDateTime> casStartu(qint32 pid);

// The process exists and has not ended: a null signal reaches it (or is
// refused as not permitted) and it is not a zombie waiting to be collected.
bool zije(qint32 pid);

// Blocks until the process has ended. The kernel reports the end through a
// process descriptor at once; `krok` seconds is how often the process is
// looked at again besides, and the only way where no descriptor can be had.
void pockejNaKonec(qint32 pid, double krok = 2.0);

// Starts the program with the arguments so that it belongs to nobody: in a
// session of its own, with the null device as standard input, output and
// error, no other descriptor of this process, and collected by the system
// rather than by this process. Gives its process id, or the system's reason
// why it did not start.
std::variant<qint32, QString> spustOdpojene(const QString& program, const QStringList& argumenty);

// A handle on one process that can only ever signal that process, never one
// that later got the same process id.
class DrzenyProces {
public:
    explicit DrzenyProces(qint32 pid);
    ~DrzenyProces();
    DrzenyProces(const DrzenyProces&) = delete;
    DrzenyProces& operator=(const DrzenyProces&) = delete;

    qint32 pid() const { return pid_; }
    // False when the process has ended or the signal was refused.
    bool posli(int signal) const;

private:
    qint32 pid_;
    int fd_ = -1;
};

// The systemd unit this process runs in: the last part of its cgroup
// ("….service", "….scope"); empty when it cannot be read.
QString vlastniJednotka();

}  // namespace kvelo::ZivotProcesu
