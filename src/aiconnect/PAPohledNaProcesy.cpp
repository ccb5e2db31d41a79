#include "aiconnect/PAPohledNaProcesy.h"

#include "platform/procesy/ProcesyJadra.h"
#include "platform/procesy/ZivotProcesu.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>

namespace kvelo {

namespace {

// The inode number of /proc/<pid>; nothing when no process has the number.
std::optional<quint64> inodeProcesu(qint32 pid) {
    char cesta[32];
    std::snprintf(cesta, sizeof cesta, "/proc/%d", pid);
    struct stat udaje {};
    if (::stat(cesta, &udaje) != 0) {
        return std::nullopt;
    }
    return udaje.st_ino;
}

// The identifier the kernel gave out last, to a process or a thread, in
// this process's namespace; nothing when it cannot be read. Identifiers are
// given out rising until they wrap around to the low ones.
std::optional<qint32> posledniPid() {
    QFile f(QStringLiteral("/proc/sys/kernel/ns_last_pid"));
    if (!f.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    bool ok = false;
    const qint32 pid = f.read(32).trimmed().toInt(&ok);
    return ok && pid >= 0 ? std::optional<qint32>(pid) : std::nullopt;
}

}  // namespace

PAPohledNaProcesy::PAPohledNaProcesy(std::function<double()> hodiny)
    : hodiny_(std::move(hodiny)) {}

double PAPohledNaProcesy::sekund() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void PAPohledNaProcesy::prectiJmeno(qint32 pid, Proces& proces, double ted) {
    // Most reads find the program unchanged: its link compared as it is.
    char soubor[48];
    std::snprintf(soubor, sizeof soubor, "/proc/%d/exe", pid);
    char odkaz[PATH_MAX];
    const ssize_t delka = ::readlink(soubor, odkaz, sizeof odkaz);
    const QByteArrayView precteny(odkaz, std::max<ssize_t>(delka, 0));
    if (delka > 0 && !proces.odkaz.isEmpty() && precteny == proces.odkaz) {
        proces.precteno = ted;
        return;
    }
    proces.odkaz = precteny.toByteArray();
    // The executable's name, or the short process name when the executable
    // cannot be read (a kernel thread, another user's process).
    const ProcesyJadra& jadro = procesyJadra();
    const std::optional<QString> cesta = jadro.cesta(pid);
    const QString jmeno = cesta ? cesta->mid(cesta->lastIndexOf(u'/') + 1) : jadro.jmeno(pid);
    if (jmeno != proces.jmeno) {
        if (const auto stare = podleJmena_.find(proces.jmeno); stare != podleJmena_.end()) {
            stare->remove(pid);
            if (stare->isEmpty()) {
                podleJmena_.erase(stare);
            }
        }
        proces.jmeno = jmeno;
        proces.cas.reset();
        podleJmena_[jmeno].insert(pid);
    }
    proces.precteno = ted;
}

void PAPohledNaProcesy::zapomen(qint32 pid) {
    const auto it = procesy_.find(pid);
    if (it == procesy_.end()) {
        return;
    }
    if (const auto j = podleJmena_.find(it->second.jmeno); j != podleJmena_.end()) {
        j->remove(pid);
        if (j->isEmpty()) {
            podleJmena_.erase(j);
        }
    }
    mlade_.erase(pid);
    procesy_.erase(it);
}

void PAPohledNaProcesy::najdi(qint32 pid, quint64 inode, double ted, bool overit) {
    auto it = procesy_.find(pid);
    if (it != procesy_.end() && it->second.inode != inode) {
        zapomen(pid);
        it = procesy_.end();
    }
    if (it == procesy_.end()) {
        Proces p;
        p.inode = inode;
        p.nalezeno = pohled_ == 1 ? ted - mlady : ted;
        it = procesy_.emplace(pid, std::move(p)).first;
        prectiJmeno(pid, it->second, ted);
    } else if (mladyNaRade(it->second, ted) || (overit && ted - it->second.precteno >= overeni)) {
        prectiJmeno(pid, it->second, ted);
    }
    it->second.pohled = pohled_;
    if (ted - it->second.nalezeno < mlady) {
        mlade_.insert(pid);
    } else {
        mlade_.erase(pid);
    }
}

bool PAPohledNaProcesy::mladyNaRade(const Proces& proces, double ted) {
    const double vek = ted - proces.nalezeno;
    return vek < mlady && ted - proces.precteno >= vek / 2;
}

void PAPohledNaProcesy::over(qint32 pid, double ted) {
    if (!procesy_.contains(pid)) {
        return;
    }
    if (const std::optional<quint64> inode = inodeProcesu(pid)) {
        najdi(pid, *inode, ted, false);
    } else {
        zapomen(pid);
    }
}

bool PAPohledNaProcesy::projdiTabulku(double ted) {
    DIR* slozka = ::opendir("/proc");
    if (!slozka) {
        return false;
    }
    while (const dirent* polozka = ::readdir(slozka)) {
        qint32 pid = 0;
        const char* konec = polozka->d_name + std::strlen(polozka->d_name);
        const auto [zbytek, chyba] = std::from_chars(polozka->d_name, konec, pid);
        if (chyba == std::errc() && zbytek == konec && pid > 0) {
            najdi(pid, polozka->d_ino, ted, true);
        }
    }
    ::closedir(slozka);
    // The processes that ended, and the threads a look between listings
    // took for processes (the listing names processes only).
    std::vector<qint32> skoncily;
    for (const auto& [pid, p] : procesy_) {
        if (p.pohled != pohled_) {
            skoncily.push_back(pid);
        }
    }
    for (const qint32 pid : skoncily) {
        zapomen(pid);
    }
    return true;
}

void PAPohledNaProcesy::prohledniNove(qint32 od, qint32 do_, double ted) {
    for (qint32 pid = od + 1; pid <= do_; ++pid) {
        if (const std::optional<quint64> inode = inodeProcesu(pid)) {
            najdi(pid, *inode, ted, false);
        }
    }
    // Those not due yet cost nothing.
    std::vector<qint32> naRade;
    for (auto it = mlade_.begin(); it != mlade_.end();) {
        const Proces& p = procesy_.at(*it);
        if (ted - p.nalezeno >= mlady) {
            it = mlade_.erase(it);
            continue;
        }
        if (mladyNaRade(p, ted)) {
            naRade.push_back(*it);
        }
        ++it;
    }
    for (const qint32 pid : naRade) {
        over(pid, ted);
    }
}

std::vector<std::optional<QDateTime>> PAPohledNaProcesy::spustenoOd(
    const std::vector<QStringList>& skupiny) {
    std::vector<std::optional<QDateTime>> vysledek(skupiny.size());
    QSet<QString> hledane;
    for (const QStringList& programy : skupiny) {
        for (const QString& program : programy) {
            hledane.insert(program);
        }
    }
    if (hledane.isEmpty()) {
        return vysledek;
    }

    const std::lock_guard<std::mutex> drzeni(zamek_);
    const double ted = hodiny_();
    ++pohled_;
    // Read before the table, so that a process that starts meanwhile has a
    // number above it and is found by the next look.
    const std::optional<qint32> posledni = posledniPid();
    const bool vypsat = pohled_ == 1 || !posledni || !posledniPid_ || *posledni < *posledniPid_ ||
                        *posledni - *posledniPid_ > nejviceNovych || ted - vypsano_ >= overeni;
    if (vypsat) {
        if (!projdiTabulku(ted)) {
            procesy_.clear();
            podleJmena_.clear();
            mlade_.clear();
            posledniPid_.reset();
            return vysledek;
        }
        vypsano_ = ted;
    } else {
        prohledniNove(*posledniPid_, *posledni, ted);
        // The programs asked for may have ended since.
        for (const QString& jmeno : hledane) {
            for (const qint32 pid : podleJmena_.value(jmeno)) {
                over(pid, ted);
            }
        }
    }
    posledniPid_ = posledni;

    for (const QString& jmeno : hledane) {
        for (const qint32 pid : podleJmena_.value(jmeno)) {
            Proces& p = procesy_.at(pid);
            // The application's first process is the one the user started.
            if (!p.cas) {
                p.cas = ZivotProcesu::casStartu(pid);
                if (!p.cas) {
                    continue;
                }
            }
            const QDateTime& start = *p.cas;
            for (std::size_t i = 0; i < skupiny.size(); ++i) {
                if (skupiny[i].contains(jmeno) && (!vysledek[i] || start < *vysledek[i])) {
                    vysledek[i] = start;
                }
            }
        }
    }
    return vysledek;
}

}  // namespace kvelo
