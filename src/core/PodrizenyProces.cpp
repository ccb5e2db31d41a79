#include "core/PodrizenyProces.h"

#include "core/Format.h"
#include "core/Hodiny.h"

#include <QFile>

#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

// glibc 2.36 declares the pidfd calls without C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}

namespace kvelo {

namespace {

[[noreturn]] void selhani(int chyba) {
    throw ChybaSpusteni(std::strerror(chyba));
}

void zavri(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

struct Roura {
    int cteni = -1;
    int zapis = -1;
    Roura() {
        int fd[2];
        if (::pipe2(fd, O_CLOEXEC) != 0) {
            selhani(errno);
        }
        cteni = fd[0];
        zapis = fd[1];
    }
    ~Roura() {
        zavri(cteni);
        zavri(zapis);
    }
    // Hands the end that this process keeps to its new owner.
    int vezmi(int& konec) {
        const int fd = konec;
        konec = -1;
        return fd;
    }
};

void neblokujici(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Linux has no per-descriptor switch against SIGPIPE: the signal is blocked
// for the one write and, when the write raised it, taken off this thread
// again, so a child that stopped reading its input never ends the process.
ssize_t zapisBezSigpipe(int fd, const char* data, size_t delka) {
    sigset_t sigpipe;
    sigemptyset(&sigpipe);
    sigaddset(&sigpipe, SIGPIPE);
    sigset_t cekajici;
    sigpending(&cekajici);
    const bool uzCekal = sigismember(&cekajici, SIGPIPE) == 1;
    sigset_t puvodni;
    ::pthread_sigmask(SIG_BLOCK, &sigpipe, &puvodni);
    const ssize_t zapsano = ::write(fd, data, delka);
    const int chyba = errno;
    if (zapsano < 0 && chyba == EPIPE && !uzCekal) {
        const timespec hned{};
        ::sigtimedwait(&sigpipe, nullptr, &hned);
    }
    ::pthread_sigmask(SIG_SETMASK, &puvodni, nullptr);
    errno = chyba;
    return zapsano;
}

int milisekundyDo(double konec) {
    const double zbyva = Hodiny::nejdelsiCekani(konec - Hodiny::monotonni());
    return static_cast<int>(std::ceil(std::min(zbyva, 1000.0) * 1000.0));
}

// What the child needs between clone and exec, all prepared beforehand. The
// child shares this process's memory while other threads run, so it makes
// system calls only, directly and not through the C library's wrappers that
// a sanitizer would intercept and that keep state in the shared memory:
// nothing there may allocate, take a lock or note a change of this process.
struct Priprava {
    const char* cesta = nullptr;
    char* const* argv = nullptr;
    char* const* envp = nullptr;
    const char* slozka = nullptr;
    int vstup = -1;
    int vystup = -1;
    int chyby = -1;
    pid_t rodic = -1;
    bool vlastniSkupina = false;
    // Set by the child when it could not start the program: the reason.
    int chyba = 0;
};

// The code of the child goes without sanitizer checks: they would run on
// the state of the thread that waits for it.
#define KVELO_DITE __attribute__((no_sanitize("address", "thread", "undefined")))

// The kernel's own form of a signal action.
struct AkceJadra {
    void (*obsluha)(int) = SIG_DFL;
    unsigned long priznaky = 0;
    void (*obnova)() = nullptr;
    std::uint64_t maska = 0;
};

// The kernel's signal numbers, 1 to 64.
constexpr int pocetSignalu = 64;

[[noreturn]] KVELO_DITE void skonci() {
    for (;;) {
        ::syscall(SYS_exit_group, 127);
    }
}

[[noreturn]] KVELO_DITE void nahlas(Priprava& p, int chyba) {
    p.chyba = chyba;
    skonci();
}

// Puts `z` on descriptor `na` for the program. Where it already is, a copy
// would do nothing and leave it to close on exec.
KVELO_DITE bool presun(int z, int na) {
    if (z == na) {
        return ::syscall(SYS_fcntl, na, F_SETFD, 0) == 0;
    }
    return ::syscall(SYS_dup3, z, na, 0) == na;
}

// Every descriptor above standard error closes on exec. Marking them is
// enough, and it leaves this process's descriptors alone: the child shares
// the memory but not the descriptor table.
KVELO_DITE void zavriOstatniPriExec() {
    if (::syscall(SYS_close_range, STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) == 0) {
        return;
    }
    rlimit limit{};
    const rlim_t konec = ::syscall(SYS_prlimit64, 0, RLIMIT_NOFILE, nullptr, &limit) == 0 &&
                                 limit.rlim_cur != RLIM_INFINITY
                             ? limit.rlim_cur
                             : 65536;
    for (rlim_t fd = STDERR_FILENO + 1; fd < konec; ++fd) {
        ::syscall(SYS_fcntl, static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    }
}

// Runs in the child between clone and exec.
KVELO_DITE int dite(void* argument) {
    Priprava& p = *static_cast<Priprava*>(argument);
    if (!skonciSRodicem(p.rodic)) {
        nahlas(p, errno);
    }
    if (p.vlastniSkupina && ::syscall(SYS_setpgid, 0, 0) != 0) {
        nahlas(p, errno);
    }
    // The program starts with default signal handling and nothing blocked,
    // whatever this process handles, ignores or blocks.
    const AkceJadra vychozi;
    for (int signal = 1; signal <= pocetSignalu; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP) {
            ::syscall(SYS_rt_sigaction, signal, &vychozi, nullptr, sizeof vychozi.maska);
        }
    }
    if (!presun(p.vstup, STDIN_FILENO) || !presun(p.vystup, STDOUT_FILENO) ||
        !presun(p.chyby, STDERR_FILENO)) {
        nahlas(p, errno);
    }
    // Descriptors that other code opened without close-on-exec must not leak
    // into the child either.
    zavriOstatniPriExec();
    if (p.slozka != nullptr && ::syscall(SYS_chdir, p.slozka) != 0) {
        nahlas(p, errno);
    }
    const std::uint64_t zadne = 0;
    ::syscall(SYS_rt_sigprocmask, SIG_SETMASK, &zadne, nullptr, sizeof zadne);
    ::syscall(SYS_execve, p.cesta, p.argv, p.envp);
    nahlas(p, errno);
}

// The child's own stack; it needs little, as it only makes system calls.
constexpr size_t velikostZasobniku = 64 * 1024;

}  // namespace

KVELO_DITE bool skonciSRodicem(pid_t rodic) {
    // SIGKILL and not SIGTERM: nobody is left to escalate, and a recognition
    // that was paused (stopped) would never act on a termination.
    if (::syscall(SYS_prctl, PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) != 0) {
        return false;
    }
    // The parent may have died before prctl; the child has then been handed
    // to another parent and the signal will never come.
    if (::syscall(SYS_getppid) != rodic) {
        skonci();
    }
    return true;
}

PodrizenyProces::PodrizenyProces(const QString& program, const QStringList& argumenty,
                                 const QStringList& prostredi,
                                 const std::optional<QString>& adresar,
                                 const std::optional<QByteArray>& vstup, Vystupy vystupy,
                                 Skupina skupina) {
    const QByteArray cesta = QFile::encodeName(program);
    std::vector<QByteArray> argv{cesta};
    for (const QString& argument : argumenty) {
        argv.push_back(argument.toUtf8());
    }
    std::vector<QByteArray> envp;
    for (const QString& promenna : prostredi) {
        envp.push_back(promenna.toUtf8());
    }
    const auto ukazatele = [](std::vector<QByteArray>& texty) {
        std::vector<char*> u;
        for (QByteArray& text : texty) {
            u.push_back(text.data());
        }
        u.push_back(nullptr);
        return u;
    };
    std::vector<char*> argvU = ukazatele(argv);
    std::vector<char*> envpU = ukazatele(envp);

    Roura vstupR;
    Roura vystupR;
    Roura chybyR;

    Priprava p;
    p.cesta = cesta.constData();
    p.argv = argvU.data();
    p.envp = envpU.data();
    p.vstup = vstupR.cteni;
    p.vystup = vystupR.zapis;
    p.chyby = vystupy == Vystupy::spojene ? vystupR.zapis : chybyR.zapis;
    p.rodic = ::getpid();
    p.vlastniSkupina = skupina == Skupina::vlastni;
    vlastniSkupina_ = p.vlastniSkupina;
    QByteArray slozka;
    if (adresar) {
        slozka = QFile::encodeName(*adresar);
        p.slozka = slozka.constData();
    }

    // The child shares this process's memory until exec (no copy of a large
    // process for every start) and this thread waits meanwhile, so the
    // child's reason for a failed start is in `p` when clone returns. With
    // every signal blocked no handler of this process runs in the child
    // before it has set them all back to their defaults.
    void* zasobnik = ::mmap(nullptr, velikostZasobniku, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (zasobnik == MAP_FAILED) {
        selhani(errno);
    }
    sigset_t vsechny;
    sigfillset(&vsechny);
    sigset_t puvodni;
    ::pthread_sigmask(SIG_SETMASK, &vsechny, &puvodni);
    pid_ = ::clone(dite, static_cast<char*>(zasobnik) + velikostZasobniku,
                   CLONE_VM | CLONE_VFORK | SIGCHLD, &p);
    const int chybaClone = errno;
    ::pthread_sigmask(SIG_SETMASK, &puvodni, nullptr);
    ::munmap(zasobnik, velikostZasobniku);
    if (pid_ < 0) {
        selhani(chybaClone);
    }
    if (p.chyba != 0) {
        ::waitpid(pid_, nullptr, 0);
        selhani(p.chyba);
    }
    // Until this process collects the child its id cannot be reused, so the
    // descriptor opened now refers to this child for good.
    pidfd_ = ::pidfd_open(pid_, 0);
    if (pidfd_ < 0) {
        const int chybaPidfd = errno;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        selhani(chybaPidfd);
    }
    vstupFd_ = vstupR.vezmi(vstupR.zapis);
    vystupFd_ = vystupR.vezmi(vystupR.cteni);
    if (vystupy == Vystupy::oddelene) {
        chybyFd_ = chybyR.vezmi(chybyR.cteni);
        neblokujici(chybyFd_);
    }
    neblokujici(vstupFd_);
    neblokujici(vystupFd_);
    if (vstup) {
        vstup_ = *vstup;
    }
    if (vstup_.isEmpty()) {
        zavri(vstupFd_);
    }
}

PodrizenyProces::~PodrizenyProces() {
    zavri(vstupFd_);
    zavri(vystupFd_);
    zavri(chybyFd_);
    if (!sesbiran_) {
        ::pidfd_send_signal(pidfd_, SIGKILL, nullptr, 0);
        siginfo_t info{};
        if (::waitid(P_PIDFD, static_cast<id_t>(pidfd_), &info, WEXITED | WNOHANG) != 0 ||
            info.si_pid == 0) {
            // Not gone yet (a process stuck in the kernel): collect it in the
            // background instead of blocking the caller.
            std::thread([fd = pidfd_] {
                siginfo_t konec{};
                ::waitid(P_PIDFD, static_cast<id_t>(fd), &konec, WEXITED);
                ::close(fd);
            }).detach();
            return;
        }
    }
    ::close(pidfd_);
}

bool PodrizenyProces::bezi() const {
    if (sesbiran_) {
        return false;
    }
    siginfo_t info{};
    if (::waitid(P_PIDFD, static_cast<id_t>(pidfd_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        return false;
    }
    return info.si_pid == 0;
}

bool PodrizenyProces::posliSignal(int signal) const {
    return ::pidfd_send_signal(pidfd_, signal, nullptr, 0) == 0;
}

bool PodrizenyProces::posliSignalSkupine(int signal) const {
    return !sesbiran_ && ::kill(-pid_, signal) == 0;
}

bool PodrizenyProces::skoncilDo(double konec) {
    while (bezi()) {
        if (Hodiny::monotonni() >= konec) {
            return false;
        }
        pumpuj(konec, true, false);
    }
    return true;
}

bool PodrizenyProces::cekejDo(double konec) {
    while (!sesbiran_) {
        pumpuj(konec, true);
        if (!sesbiran_ && Hodiny::monotonni() >= konec) {
            return false;
        }
    }
    return true;
}

bool PodrizenyProces::cekejVMezichDo(double konec) {
    while (!sesbiran_) {
        pumpuj(konec, true);
        if (!sesbiran_ && (presahl() || Hodiny::monotonni() >= konec)) {
            return false;
        }
    }
    return true;
}

bool PodrizenyProces::doctiDo(double konec) {
    // The input is not needed any more; a child that ended never reads it.
    zavri(vstupFd_);
    while (vystupFd_ >= 0 || chybyFd_ >= 0) {
        if (Hodiny::monotonni() >= konec) {
            return false;
        }
        pumpuj(konec, false);
    }
    return true;
}

void PodrizenyProces::pumpuj(double konec, bool sledovatKonec, bool sbirat) {
    pollfd sledovane[4];
    nfds_t pocet = 0;
    const auto pridej = [&](int fd, short udalosti) {
        if (fd >= 0) {
            sledovane[pocet++] = pollfd{fd, udalosti, 0};
        }
    };
    pridej(vystupFd_, POLLIN);
    pridej(chybyFd_, POLLIN);
    pridej(vstupFd_, POLLOUT);
    if (sledovatKonec) {
        pridej(pidfd_, POLLIN);
    }
    if (::poll(sledovane, pocet, milisekundyDo(konec)) < 0) {
        return;  // EINTR: the caller's loop simply polls again
    }
    for (nfds_t i = 0; i < pocet; ++i) {
        const pollfd& p = sledovane[i];
        if (p.revents == 0) {
            continue;
        }
        if (p.fd == vystupFd_) {
            prectiPipe(vystupFd_, vystup_, false);
        } else if (p.fd == chybyFd_) {
            prectiPipe(chybyFd_, chyby_, true);
        } else if (p.fd == vstupFd_) {
            zapisVstup();
        } else if (p.fd == pidfd_ && sbirat) {
            sesbirej();
        }
    }
}

void PodrizenyProces::prectiPipe(int& fd, OmezenyProud& cil, bool chybovy) {
    char blok[65536];
    for (;;) {
        const ssize_t n = ::read(fd, blok, sizeof blok);
        if (n > 0) {
            const QByteArrayView kus(blok, n);
            if (chybovy && naChyby_) {
                naChyby_(kus.toByteArray());
            }
            if (!cil.pridej(kus)) {
                zavri(fd);
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            return;
        }
        zavri(fd);  // end of the stream, or an error that ends it
        return;
    }
}

QString PodrizenyProces::popisPresahu() const {
    const bool vystup = vystup_.presahl();
    const MezProudu& mez = vystup ? vystup_.mez() : chyby_.mez();
    return (vystup ? QStringLiteral("standardní") : QStringLiteral("chybový")) +
           QStringLiteral(" výstup přesáhl ") + Format::velikost(mez.celkem.value_or(mez.bajtu)) +
           QStringLiteral(", program ukončen");
}

void PodrizenyProces::zapisVstup() {
    while (vstupOdeslano_ < vstup_.size()) {
        const ssize_t n = zapisBezSigpipe(vstupFd_, vstup_.constData() + vstupOdeslano_,
                                          static_cast<size_t>(vstup_.size() - vstupOdeslano_));
        if (n > 0) {
            vstupOdeslano_ += n;
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            return;
        }
        break;  // the child closed its input: the rest is not wanted
    }
    zavri(vstupFd_);
    vstup_.clear();
}

void PodrizenyProces::sesbirej() {
    siginfo_t info{};
    if (::waitid(P_PIDFD, static_cast<id_t>(pidfd_), &info, WEXITED | WNOHANG) != 0) {
        // Someone else collected it (a process that ignores SIGCHLD): it has
        // ended, with a status nobody can know.
        kod_ = -1;
        sesbiran_ = true;
        return;
    }
    if (info.si_pid == 0) {
        return;
    }
    kod_ = info.si_status;
    signalem_ = info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED;
    sesbiran_ = true;
}

}  // namespace kvelo
