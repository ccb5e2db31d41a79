#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <unistd.h>

namespace kvelo::bench {

// The CPU seconds, user and system time of all its threads, that another
// process has used so far, from /proc/<pid>/stat; 0 when it cannot be read.
inline double procesorProcesu(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QByteArray text = f.readAll();
    // After the name in parentheses: state is field 3, utime 14, stime 15.
    const QList<QByteArray> pole = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (pole.size() < 13) {
        return 0;
    }
    return (pole[11].toDouble() + pole[12].toDouble()) /
           static_cast<double>(::sysconf(_SC_CLK_TCK));
}

}  // namespace kvelo::bench
