#include "aiconnect/PAPohledNaProcesy.h"

#include "platform/procesy/ProcesyJadra.h"
#include "platform/procesy/ZivotProcesu.h"

#include <QSet>

#include <dirent.h>

#include <charconv>
#include <chrono>
#include <cstring>

namespace kvelo {

PAPohledNaProcesy::PAPohledNaProcesy(std::function<double()> hodiny)
    : hodiny_(std::move(hodiny)) {}

double PAPohledNaProcesy::sekund() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void PAPohledNaProcesy::prectiJmeno(qint32 pid, Proces& proces, double ted) {
    // The executable's name, or the short process name when the executable
    // cannot be read (a kernel thread, another user's process).
    const ProcesyJadra& jadro = procesyJadra();
    const std::optional<QString> cesta = jadro.cesta(pid);
    const QString jmeno = cesta ? cesta->mid(cesta->lastIndexOf(u'/') + 1) : jadro.jmeno(pid);
    if (jmeno != proces.jmeno) {
        proces.jmeno = jmeno;
        proces.cas.reset();
    }
    proces.precteno = ted;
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
    DIR* slozka = ::opendir("/proc");
    if (!slozka) {
        procesy_.clear();
        return vysledek;
    }
    const double ted = hodiny_();
    ++pohled_;
    while (const dirent* polozka = ::readdir(slozka)) {
        qint32 pid = 0;
        const char* konec = polozka->d_name + std::strlen(polozka->d_name);
        const auto [zbytek, chyba] = std::from_chars(polozka->d_name, konec, pid);
        if (chyba != std::errc() || zbytek != konec || pid <= 0) {
            continue;
        }
        const auto [it, novy] = procesy_.try_emplace(pid);
        Proces& p = it->second;
        if (novy || p.inode != polozka->d_ino) {
            p = Proces{};
            p.inode = polozka->d_ino;
            p.nalezeno = pohled_ == 1 ? ted - mlady : ted;
            prectiJmeno(pid, p, ted);
        } else if (ted - p.nalezeno < mlady || ted - p.precteno >= overeni) {
            prectiJmeno(pid, p, ted);
        }
        p.pohled = pohled_;
    }
    ::closedir(slozka);
    // The processes that ended.
    std::erase_if(procesy_, [this](const auto& par) { return par.second.pohled != pohled_; });

    for (auto& [pid, p] : procesy_) {
        if (!hledane.contains(p.jmeno)) {
            continue;
        }
        // The application's first process is the one the user started.
        if (!p.cas) {
            p.cas = ZivotProcesu::casStartu(pid);
            if (!p.cas) {
                continue;
            }
        }
        const QDateTime& start = *p.cas;
        for (std::size_t i = 0; i < skupiny.size(); ++i) {
            if (skupiny[i].contains(p.jmeno) && (!vysledek[i] || start < *vysledek[i])) {
                vysledek[i] = start;
            }
        }
    }
    return vysledek;
}

}  // namespace kvelo
