/*
 * Follows processes through /proc, signals and process descriptors, and starts detached ones. A
 * bare pid can be reused, so a run is told apart by its start time, and a held descriptor stays
 * with the process it was opened for. Liveness joins a null signal with the state letter from the
 * stat line, and waiting repeats that check around a poll of the descriptor. Starting forks twice
 * and learns the outcome through a pipe that a successful exec closes.
 */
#include "platform/procesy/ZivotProcesu.h"

#include <QByteArray>
#include <QFile>

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace kvelo::ZivotProcesu {

namespace {

QByteArray precti(const QString& cesta, qint64 nejvyse) {
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.read(nejvyse);
}

// The fields of /proc/<pid>/stat after the name in parentheses, which may
// itself hold blanks and parentheses: the process state is the first.
QList<QByteArray> poleStat(qint32 pid) {
    if (pid <= 0) {
        return {};
    }
    const QByteArray stat = precti(QStringLiteral("/proc/%1/stat").arg(pid), 4096);
    const qsizetype konec = stat.lastIndexOf(')');
    if (konec < 0) {
        return {};
    }
    return stat.mid(konec + 2).split(' ');
}

bool odpovida(qint32 pid) {
    // For kill, pid 0 and negative values mean process groups, so they are turned away first.
    // EPERM still proves that the process exists.
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

}  // namespace

QString bootId() {
    return QString::fromLatin1(precti(QStringLiteral("/proc/sys/kernel/random/boot_id"), 64))
        .trimmed();
}

std::optional<qint64> startProcesu(qint32 pid) {
    // starttime is field 22 of the line; the state (field 3) is the first
    // one after the name.
    const QList<QByteArray> pole = poleStat(pid);
    // The list starts at field 3, so field 22 is at index 22 - 3 = 19 and at least 20 entries are
    // needed.
    if (pole.size() < 20) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 start = pole[19].toLongLong(&ok);
    return ok ? std::optional<qint64>(start) : std::nullopt;
}

std::optional<QDateTime> casStartu(qint32 pid) {
    const std::optional<qint64> tiky = startProcesu(pid);
    const long zaSekundu = ::sysconf(_SC_CLK_TCK);
    if (!tiky || zaSekundu <= 0) {
        return std::nullopt;
    }
    for (const QByteArray& radek : precti(QStringLiteral("/proc/stat"), 1 << 20).split('\n')) {
        if (radek.startsWith("btime ")) {
            bool ok = false;
            const qint64 boot = radek.mid(6).trimmed().toLongLong(&ok);
            if (!ok) {
                return std::nullopt;
            }
            // Multiplying before dividing keeps parts of a second: with btime 1000 and 250 ticks
            // at 100 a second, this gives 1000000 + 2500 = 1002500 ms; dividing first would lose
            // the half second.
            return QDateTime::fromMSecsSinceEpoch(boot * 1000 + *tiky * 1000 / zaSekundu);
        }
    }
    return std::nullopt;
}

bool zije(qint32 pid) {
    if (!odpovida(pid)) {
        return false;
    }
    // A zombie still accepts a null signal, so the state letter has to decide.
    const QList<QByteArray> pole = poleStat(pid);
    // A process whose table entry cannot be read but which the signal
    // reaches counts as alive: only a known zombie counts as ended.
    return pole.isEmpty() || (pole[0] != "Z" && pole[0] != "X");
}

void pockejNaKonec(qint32 pid, double krok) {
    // Opened once, before the loop: the poll then watches this very process even if its pid is
    // later reused. Where the call fails, fd is negative and the loop sleeps instead, so the end
    // may be noticed a whole step late.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    const int milisekundy = static_cast<int>(krok * 1000);
    while (zije(pid)) {
        if (fd >= 0) {
            pollfd p{fd, POLLIN, 0};
            // A descriptor becomes readable when its process ends. A timeout or an interrupted
            // poll goes round to zije again.
            if (::poll(&p, 1, milisekundy) > 0) {
                break;
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(milisekundy));
        }
    }
    if (fd >= 0) {
        ::close(fd);
    }
}

std::variant<qint32, QString> spustOdpojene(const QString& program, const QStringList& argumenty) {
    // Everything the children need is prepared before the fork: after it, in
    // a process with threads, only calls that are safe in a signal handler
    // may run.
    std::vector<QByteArray> texty{QFile::encodeName(program)};
    for (const QString& a : argumenty) {
        texty.push_back(a.toUtf8());
    }
    // The pointers lead into the arrays in texty, which must not be changed or resized until the
    // exec. The null entry ends the list, as execve requires.
    std::vector<char*> argv;
    for (QByteArray& t : texty) {
        argv.push_back(t.data());
    }
    argv.push_back(nullptr);
    const char* cesta = texty.front().constData();

    // The middle process reports the grandchild's id; the grandchild reports
    // an exec failure as its errno. A successful exec closes the pipe.
    int roura[2];
    if (::pipe2(roura, O_CLOEXEC) != 0) {
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    const pid_t prostredni = ::fork();
    if (prostredni < 0) {
        // Kept before the closes, which may overwrite errno.
        const int chyba = errno;
        ::close(roura[0]);
        ::close(roura[1]);
        return QString::fromLocal8Bit(std::strerror(chyba));
    }
    if (prostredni == 0) {
        ::close(roura[0]);
        ::setsid();
        // The second fork leaves the session's leader behind, so the program cannot gain a
        // controlling terminal by opening one. When the middle process exits, the grandchild
        // passes to init or a subreaper, which collects it.
        const pid_t vnuk = ::fork();
        if (vnuk == 0) {
            const int nic = ::open("/dev/null", O_RDWR);
            if (nic >= 0) {
                ::dup2(nic, STDIN_FILENO);
                ::dup2(nic, STDOUT_FILENO);
                ::dup2(nic, STDERR_FILENO);
            }
            // Descriptors are marked to close on exec, not closed here: the pipe must stay
            // writable in case the exec fails. The loop does the same one by one where the kernel
            // refuses the call.
            if (::syscall(SYS_close_range, STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
                for (int d = STDERR_FILENO + 1; d < 4096; ++d) {
                    ::fcntl(d, F_SETFD, FD_CLOEXEC);
                }
            }
            // Ignored signals and the signal mask survive an exec, so both are reset or the new
            // program would inherit this one's settings. The calls for SIGKILL and SIGSTOP fail
            // without effect.
            struct sigaction vychozi {};
            vychozi.sa_handler = SIG_DFL;
            for (int s = 1; s < NSIG; ++s) {
                ::sigaction(s, &vychozi, nullptr);
            }
            sigset_t zadne;
            sigemptyset(&zadne);
            ::sigprocmask(SIG_SETMASK, &zadne, nullptr);
            ::execve(cesta, argv.data(), environ);
            // Reached only when execve failed. The number is sent negative so that the reader can
            // tell it from a pid.
            const int chyba = errno;
            const qint32 zaporne = -chyba;
            [[maybe_unused]] const auto z = ::write(roura[1], &zaporne, sizeof zaporne);
            ::_exit(127);
        }
        const qint32 id = vnuk;
        [[maybe_unused]] const auto z = ::write(roura[1], &id, sizeof id);
        ::_exit(vnuk > 0 ? 0 : 1);
    }
    ::close(roura[1]);
    int stav = 0;
    // Collects the middle process so that no zombie stays. Waiting before reading cannot block it,
    // as its 4 bytes fit in the pipe's buffer.
    while (::waitpid(prostredni, &stav, 0) < 0 && errno == EINTR) {
    }
    qint32 zprava[2] = {0, 0};
    qsizetype precteno = 0;
    // Reads until both numbers are in or the pipe ends. The end comes only because this process
    // closed its own write end above. A pid alone means that the program started; 4321 followed by
    // -2 means that exec failed with errno 2.
    while (precteno < static_cast<qsizetype>(sizeof zprava)) {
        const ssize_t n =
            ::read(roura[0], reinterpret_cast<char*>(zprava) + precteno, sizeof zprava - precteno);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        precteno += n;
    }
    ::close(roura[0]);
    if (precteno < static_cast<qsizetype>(sizeof(qint32)) || zprava[0] <= 0) {
        return QString::fromLocal8Bit(std::strerror(EAGAIN));
    }
    if (precteno >= static_cast<qsizetype>(sizeof zprava) && zprava[1] < 0) {
        return QString::fromLocal8Bit(std::strerror(-zprava[1]));
    }
    return zprava[0];
}

// Binds to whichever process has the pid at this moment, so a caller that means a certain run
// should compare startProcesu after constructing this, not before.
DrzenyProces::DrzenyProces(qint32 pid)
    : pid_(pid), fd_(pid > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)) : -1) {}

DrzenyProces::~DrzenyProces() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool DrzenyProces::posli(int signal) const {
    // Signal 0 sends nothing and only tests whether the process can be signalled.
    return fd_ >= 0 && ::syscall(SYS_pidfd_send_signal, fd_, signal, nullptr, 0) == 0;
}

QString vlastniJednotka() {
    const QByteArray obsah = precti(QStringLiteral("/proc/self/cgroup"), 8192);
    for (const QByteArray& radek : obsah.split('\n')) {
        if (radek.startsWith("0::")) {
            // Any unit type is accepted; a process in the root group, "0::/", gives an empty name.
            return QString::fromUtf8(radek.mid(radek.lastIndexOf('/') + 1));
        }
    }
    return {};
}

}  // namespace kvelo::ZivotProcesu
