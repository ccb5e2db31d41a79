#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace kvelo {

// Which applications run, and since when, from the process table, with a
// memory of what each process was found to be, so that watching costs next
// to nothing on a machine with thousands of processes. Listing the whole
// table is what costs most, so a look lists it only now and then: in
// between, it looks only at the identifiers the kernel gave out since the
// last look (new processes), at the processes found lately (which may still
// replace their program) and at those of the programs asked for (which may
// have ended). Any thread; looks run one at a time.
class PAPohledNaProcesy {
public:
    // `hodiny`: seconds on a steady clock; a test or a benchmark lets its
    // own time pass.
    explicit PAPohledNaProcesy(std::function<double()> hodiny = sekund);

    // For each list of executable names, when the first process that runs
    // one of them started; nothing when none runs. One look for all the
    // lists.
    std::vector<std::optional<QDateTime>> spustenoOd(const std::vector<QStringList>& skupiny);

    // The steady clock in seconds.
    static double sekund();

    // A process may still replace its program (a launcher that execs the
    // application): for `mlady` seconds after a look first found it, its
    // executable is read again by every look that comes when at least half
    // its age has passed since the last read (so a replaced program is seen
    // before the process is half as old again), and every `overeni` seconds
    // after, when the whole table is listed again. The processes the first
    // look finds count as found long ago.
    static constexpr double mlady = 10;
    static constexpr double overeni = 30;
    // More new identifiers than this since the last look (a wrap-around of
    // the numbers counts as more) are found by listing the whole table.
    static constexpr qint32 nejviceNovych = 256;

private:
    struct Proces {
        // The inode number of /proc/<pid>: the kernel makes a new one when
        // a new process takes the number over, so with the pid it names
        // this run of a program without anything being read.
        quint64 inode = 0;
        QString jmeno;
        // The link /proc/<pid>/exe as last read, empty when unreadable.
        QByteArray odkaz;
        // When a look found it and when its executable was last read.
        double nalezeno = 0;
        double precteno = 0;
        // Its start on the wall clock, read when first asked for.
        std::optional<QDateTime> cas;
        quint64 pohled = 0;
    };

    // Lists the whole table: finds the new processes, reads again those due
    // and forgets those that ended. False when /proc cannot be read.
    bool projdiTabulku(double ted);
    // A look between two listings: the identifiers (`od`, `do_`].
    void prohledniNove(qint32 od, qint32 do_, double ted);
    // The process now under `pid` with the inode number `inode`: new when
    // unknown or another run than the one known; read again when young or
    // `overit` and due.
    void najdi(qint32 pid, quint64 inode, double ted, bool overit);
    // Whether the known process still runs as the same run; forgotten when
    // not, read anew as a new one when another run took its number.
    void over(qint32 pid, double ted);
    void prectiJmeno(qint32 pid, Proces& proces, double ted);
    static bool mladyNaRade(const Proces& proces, double ted);
    void zapomen(qint32 pid);

    const std::function<double()> hodiny_;
    std::mutex zamek_;
    std::unordered_map<qint32, Proces> procesy_;
    // The known processes by name, and those found within `mlady` seconds.
    QHash<QString, QSet<qint32>> podleJmena_;
    std::set<qint32> mlade_;
    quint64 pohled_ = 0;
    // The last identifier given out before the last look, and when the
    // table was last listed whole.
    std::optional<qint32> posledniPid_;
    double vypsano_ = 0;
};

}  // namespace kvelo
