#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kvelo {

// Which applications run, and since when, from the process table, with a
// memory of what each process was found to be: a look reads only the
// processes it has not seen before, so that watching costs next to nothing
// on a machine with thousands of them. Any thread; looks run one at a time.
class PAPohledNaProcesy {
public:
    // `hodiny`: seconds on a steady clock; a test or a benchmark lets its
    // own time pass.
    explicit PAPohledNaProcesy(std::function<double()> hodiny = sekund);

    // For each list of executable names, when the first process that runs
    // one of them started; nothing when none runs. One pass over the table
    // for all the lists.
    std::vector<std::optional<QDateTime>> spustenoOd(const std::vector<QStringList>& skupiny);

    // The steady clock in seconds.
    static double sekund();

    // A process may still replace its program (a launcher that execs the
    // application): its executable is read again on every look for `mlady`
    // seconds after a look first found it, and every `overeni` seconds
    // after. The processes the first look finds count as found long ago.
    static constexpr double mlady = 10;
    static constexpr double overeni = 30;

private:
    struct Proces {
        // The inode number of /proc/<pid>: the kernel makes a new one when
        // a new process takes the number over, so with the pid it names
        // this run of a program without anything being read.
        quint64 inode = 0;
        QString jmeno;
        // When a look found it and when its executable was last read.
        double nalezeno = 0;
        double precteno = 0;
        // Its start on the wall clock, read when first asked for.
        std::optional<QDateTime> cas;
        quint64 pohled = 0;
    };

    static void prectiJmeno(qint32 pid, Proces& proces, double ted);

    const std::function<double()> hodiny_;
    std::mutex zamek_;
    std::unordered_map<qint32, Proces> procesy_;
    quint64 pohled_ = 0;
};

}  // namespace kvelo
