#include "core/PodrizenyProces.h"

#include "core/Hodiny.h"

#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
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

}  // namespace

PodrizenyProces::PodrizenyProces(const QString& program, const QStringList& argumenty,
                                 const QStringList& prostredi,
                                 const std::optional<QString>& adresar,
                                 const std::optional<QByteArray>& vstup, Vystupy vystupy) {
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

    posix_spawn_file_actions_t akce;
    posix_spawn_file_actions_init(&akce);
    posix_spawn_file_actions_adddup2(&akce, vstupR.cteni, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&akce, vystupR.zapis, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(
        &akce, vystupy == Vystupy::spojene ? vystupR.zapis : chybyR.zapis, STDERR_FILENO);
    // Descriptors that other code opened without close-on-exec must not leak
    // into the child either.
    posix_spawn_file_actions_addclosefrom_np(&akce, STDERR_FILENO + 1);
    QByteArray slozka;
    if (adresar) {
        slozka = QFile::encodeName(*adresar);
        posix_spawn_file_actions_addchdir_np(&akce, slozka.constData());
    }
    // The child starts with default signal handling and nothing blocked,
    // whatever this process ignores or blocks.
    posix_spawnattr_t atributy;
    posix_spawnattr_init(&atributy);
    sigset_t zadne;
    sigemptyset(&zadne);
    sigset_t vsechny;
    sigfillset(&vsechny);
    posix_spawnattr_setsigmask(&atributy, &zadne);
    posix_spawnattr_setsigdefault(&atributy, &vsechny);
    posix_spawnattr_setflags(&atributy, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const int chyba =
        ::posix_spawn(&pid_, cesta.constData(), &akce, &atributy, argvU.data(), envpU.data());
    posix_spawn_file_actions_destroy(&akce);
    posix_spawnattr_destroy(&atributy);
    if (chyba != 0) {
        selhani(chyba);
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

bool PodrizenyProces::cekejDo(double konec) {
    while (!sesbiran_) {
        pumpuj(konec, true);
        if (!sesbiran_ && Hodiny::monotonni() >= konec) {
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

void PodrizenyProces::pumpuj(double konec, bool sledovatKonec) {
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
        } else if (p.fd == pidfd_) {
            sesbirej();
        }
    }
}

void PodrizenyProces::prectiPipe(int& fd, QByteArray& cil, bool chybovy) {
    char blok[65536];
    for (;;) {
        const ssize_t n = ::read(fd, blok, sizeof blok);
        if (n > 0) {
            const QByteArray kus(blok, n);
            cil += kus;
            if (chybovy && naChyby_) {
                naChyby_(kus);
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
