/*
 * Makes speech recognition processes give way to a recording, and kills stopped ones that an
 * earlier run left behind. Recognisers enter a shared set through registruj() and leave it through
 * odregistruj(); when nastavNahravani() flips the recording flag, it slows, stops, ends or
 * continues whatever is in that set. The mode comes from the stored setting or, failing that, from
 * physical memory. One lock guards the flag and the sets, so a process started during a recording
 * is treated by registruj() and one started before it by nastavNahravani(). The mode must be
 * worked out before that lock is taken.
 */
#include "processing/PrioritaPrepisu.h"

#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/Mutex.h"
#include "core/Nastaveni.h"
#include "core/PodrizeneProcesy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>
#include <chrono>
#include <csignal>
#include <set>
#include <thread>

// glibc 2.36 declares the pidfd calls without C linkage for C++.
extern "C" {
#include <sys/pidfd.h>
}

namespace kvelo::PrioritaPrepisu {

namespace {

// Only the exact value "1" counts; an unset variable gives an empty array and so false.
bool predstiraneZProstredi() {
    return !Identita::jeOstra() && qgetenv("KVELO_TEST_NAHRAVA") == "1";
}

// A pid is in procesy between registruj() and odregistruj(). It joins prerusene only when a
// starting recording ends it, and odregistruj() takes it out of both sets.
struct Stav {
    Mutex zamek;
    bool nahrava KVELO_GUARDED_BY(zamek) = false;
    std::set<pid_t> procesy KVELO_GUARDED_BY(zamek);
    std::set<pid_t> prerusene KVELO_GUARDED_BY(zamek);
    bool predstirane KVELO_GUARDED_BY(zamek) = predstiraneZProstredi();
};

// Built on first use, which C++ makes safe across threads; the environment is read at that moment
// too.
Stav& stav() {
    static Stav s;
    return s;
}

// The test switch; obnovProTesty() may set it again on another thread.
bool predstirane() {
    Stav& s = stav();
    const Zamek zamek(s.zamek);
    return s.predstirane;
}

// What /proc/<pid>/stat tells: the one-letter state and the parent.
struct StavProcesu {
    char stav = '?';
    pid_t rodic = 0;
};

// For a content of "42 (a) b) T 1 ..." the text after the last ") " is "T 1 ...", so the state is
// 'T' and the parent 1. A process that has gone, or text that does not parse, gives nothing.
std::optional<StavProcesu> prectiStat(pid_t pid) {
    QFile soubor(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!soubor.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // The short name in parentheses may itself hold ") ", so the fields
    // start after the last one.
    const QByteArray obsah = soubor.readAll();
    const qsizetype zavorka = obsah.lastIndexOf(") ");
    if (zavorka < 0) {
        return std::nullopt;
    }
    const QList<QByteArray> pole = obsah.mid(zavorka + 2).split(' ');
    if (pole.size() < 2 || pole[0].size() != 1) {
        return std::nullopt;
    }
    // toInt() returns 0 on failure, which would pass for a real parent id, so ok decides.
    bool ok = false;
    const int rodic = pole[1].toInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return StavProcesu{pole[0][0], static_cast<pid_t>(rodic)};
}

// The real user id from /proc/<pid>/status.
std::optional<uid_t> realnyUzivatel(pid_t pid) {
    QFile soubor(QStringLiteral("/proc/%1/status").arg(pid));
    if (!soubor.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    for (const QByteArray& radek : soubor.readAll().split('\n')) {
        if (radek.startsWith("Uid:")) {
            bool ok = false;
            // The line holds the real, effective, saved and filesystem ids separated by tabs.
            // simplified() turns the tabs into single spaces, so the first piece is the real id; a
            // missing piece is empty and fails the conversion.
            const uint uid = radek.mid(4).simplified().split(' ').value(0).toUInt(&ok);
            return ok ? std::optional<uid_t>(uid) : std::nullopt;
        }
    }
    return std::nullopt;
}

// The resolved executable of a process; empty when it cannot be read.
QString spustitelny(pid_t pid) {
    return QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
}

// Resolved once and kept, since the start-up scan may compare it with many parents.
QString vlastniSpustitelny() {
    static const QString cesta = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return cesta;
}

// Whether the parent is a running Kvelo: this very program, or one named
// kvelo. An orphan's new parent is the system's init or a subreaper.
bool rodicJeKvelo(pid_t rodic) {
    if (rodic <= 1) {
        return false;
    }
    const QString cesta = spustitelny(rodic);
    return !cesta.isEmpty() &&
           (cesta == vlastniSpustitelny() || QFileInfo(cesta).fileName() == QLatin1String("kvelo"));
}

void logZmeny(const QString& text) {
    log(QStringLiteral("Přepis: ") + text);
}

}  // namespace

QString nazev(Rezim rezim) {
    return rezim == Rezim::bezet ? QStringLiteral("bezet") : QStringLiteral("pozastavit");
}

// An absent choice equals neither string and falls through to the memory: 32 gives bezet, 31 gives
// pozastavit.
Rezim rezim(const std::optional<QString>& volba, std::uint64_t pamet) {
    if (volba == QLatin1String("pozastavit")) {
        return Rezim::pozastavit;
    }
    if (volba == QLatin1String("bezet")) {
        return Rezim::bezet;
    }
    return pamet >= pametProBeh ? Rezim::bezet : Rezim::pozastavit;
}

// Takes the state lock briefly through predstirane(), so callers work out the mode before locking
// the state themselves.
Rezim rezim() {
    if (predstirane()) {
        return Rezim::bezet;
    }
    return rezim(Nastaveni::ulozene().cti(PolozkyNastaveni::prepisPriNahravani), pametGB());
}

// With 4,194,304 pages of 4,096 bytes the result is 17,179,869,184 / 1,000,000,000 = 17. When the
// system gives no figure the result is 0, which counts as little memory: the default mode is then
// pozastavit and running processes are ended.
std::uint64_t pametGB() {
    const long stranky = ::sysconf(_SC_PHYS_PAGES);
    const long velikost = ::sysconf(_SC_PAGE_SIZE);
    if (stranky <= 0 || velikost <= 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(stranky) * static_cast<std::uint64_t>(velikost) /
           1'000'000'000ULL;
}

// Memory matters only in mode pozastavit: 16 stops the processes, 15 ends them. In bezet they are
// slowed whatever the memory.
PriStartu priStartu(Rezim r, std::uint64_t pamet) {
    if (r == Rezim::bezet) {
        return PriStartu::zpomalit;
    }
    return pamet >= pametProPauzu ? PriStartu::pozastavit : PriStartu::ukoncit;
}

int vlakna(bool nahrava, Rezim r) {
    return nahrava && r == Rezim::bezet ? vlaknaPriNahravani : vlaknaBezne;
}

bool nahravaSe() {
    Stav& s = stav();
    const Zamek zamek(s.zamek);
    return s.nahrava || s.predstirane;
}

int vlaknaTed() {
    return vlakna(nahravaSe(), rezim());
}

bool pozastaveno() {
    return nahravaSe() && rezim() == Rezim::pozastavit;
}

void nastavNahravani(bool nahrava, std::optional<Rezim> r, std::optional<std::uint64_t> pamet) {
    // The settings and the memory are read before the lock, which is never
    // held while reading another component.
    const Rezim rezimTed = nahrava ? r.value_or(rezim()) : Rezim::bezet;
    const std::uint64_t pametTed = nahrava ? pamet.value_or(pametGB()) : 0;
    Stav& s = stav();
    const Zamek zamek(s.zamek);
    // A repeated call with the same value changes nothing, so processes are not signalled twice
    // and the log keeps one line per change.
    if (s.nahrava == nahrava) {
        return;
    }
    s.nahrava = nahrava;
    // The flag is already set here, so a process registered later still gets its treatment from
    // registruj().
    if (s.procesy.empty()) {
        return;
    }
    if (!nahrava) {
        for (const pid_t pid : s.procesy) {
            PodrizeneProcesy::posliSignal(pid, SIGCONT);
        }
        logZmeny(QStringLiteral("nahrávání skončilo, whisper pokračuje"));
        return;
    }
    switch (priStartu(rezimTed, pametTed)) {
        case PriStartu::zpomalit:
            for (const pid_t pid : s.procesy) {
                PodrizeneProcesy::nastavPrioritu(pid, niceBezet);
            }
            logZmeny(QStringLiteral(
                "začalo nahrávání, whisper běží dál s nižší prioritou (počítač má dost paměti)"));
            break;
        case PriStartu::pozastavit:
            for (const pid_t pid : s.procesy) {
                PodrizeneProcesy::posliSignal(pid, SIGSTOP);
            }
            logZmeny(
                QStringLiteral("začalo nahrávání, běžící whisper je do jeho konce pozastavený"));
            break;
        case PriStartu::ukoncit:
            for (const pid_t pid : s.procesy) {
                // Marked under the same lock as the signal, so odregistruj() can tell this ending
                // from an ordinary failure.
                s.prerusene.insert(pid);
                PodrizeneProcesy::posliSignal(pid, SIGTERM);
            }
            logZmeny(
                QStringLiteral("začalo nahrávání, běžící whisper ukončuji (uvolní paměť), jeho "
                               "část se po nahrávání přepíše znovu"));
            break;
    }
}

void registruj(pid_t pid, std::optional<Rezim> r) {
    const Rezim rezimTed = r.value_or(rezim());
    Stav& s = stav();
    const Zamek zamek(s.zamek);
    // Added before the recording check, so the end of a recording also reaches a process stopped
    // just below.
    s.procesy.insert(pid);
    if (!s.nahrava && !s.predstirane) {
        return;
    }
    if (rezimTed == Rezim::bezet) {
        PodrizeneProcesy::nastavPrioritu(pid, niceBezet);
    } else {
        PodrizeneProcesy::posliSignal(pid, SIGSTOP);
    }
}

// The SIGCONT goes out only if the pid was still registered. A second call finds it in neither set
// and returns false.
bool odregistruj(pid_t pid) {
    Stav& s = stav();
    const Zamek zamek(s.zamek);
    if (s.procesy.erase(pid) > 0) {
        PodrizeneProcesy::posliSignal(pid, SIGCONT);
    }
    return s.prerusene.erase(pid) > 0;
}

void pustZapomenuty(pid_t pid) {
    Stav& s = stav();
    const Zamek zamek(s.zamek);
    // The lock stays held through the check and the signal, so a recording cannot start in between
    // and have its fresh stop undone.
    if (s.nahrava || !s.procesy.contains(pid)) {
        return;
    }
    // An unreadable state is an empty optional, which does not equal true, so no signal is sent.
    if (stoji(pid) == true && PodrizeneProcesy::posliSignal(pid, SIGCONT)) {
        logZmeny(QStringLiteral("whisper %1 stál, i když se nenahrává, pouštím ho dál").arg(pid));
    }
}

std::optional<bool> stoji(pid_t pid) {
    const auto stat = prectiStat(pid);
    if (!stat) {
        return std::nullopt;
    }
    // 'T' is the kernel's letter for a process stopped by a job control signal.
    return stat->stav == 'T';
}

bool pokracuj(pid_t pid) {
    return PodrizeneProcesy::posliSignal(pid, SIGCONT);
}

bool zastav(pid_t pid) {
    return PodrizeneProcesy::posliSignal(pid, SIGSTOP);
}

bool pockejNaKonecNahravani(const std::function<bool()>& ukoncuje) {
    bool cekal = false;
    for (;;) {
        if (!nahravaSe()) {
            return cekal;
        }
        // Only a real recording in mode pozastavit is waited for. The mode is read again on each
        // round, so a changed setting ends the wait within about a second.
        if (predstirane() || rezim() == Rezim::bezet || ukoncuje()) {
            return cekal;
        }
        // One second on the system's clock; a clock moved by hand is
        // followed at once, as it answers with short waits.
        const double konec = Hodiny::monotonni() + 1.0;
        // Each sleep may be shorter than asked for, so the remainder is worked out anew: after 0.4
        // s, 0.6 s are left.
        for (double zbyva = 1.0; zbyva > 0; zbyva = konec - Hodiny::monotonni()) {
            std::this_thread::sleep_for(
                std::chrono::duration<double>(Hodiny::nejdelsiCekani(zbyva)));
        }
        cekal = true;
    }
}

QString slozkaPomocniku() {
    return QDir::cleanPath(Cesty::slozkaProgramu() + QStringLiteral("/../libexec/kvelo")) +
           QLatin1Char('/');
}

int uklidOsirelych(const QString& helpery) {
    // The links in /proc/<pid>/exe are resolved paths, so the folder must be resolved as well to
    // match by prefix. A folder that does not exist gives an empty path and nothing is killed.
    QString slozka = QFileInfo(helpery).canonicalFilePath();
    if (slozka.isEmpty()) {
        return 0;
    }
    // Without the final slash, the prefix /x/kvelo would also match /x/kvelo-old/whisper-cli.
    if (!slozka.endsWith(QLatin1Char('/'))) {
        slozka += QLatin1Char('/');
    }
    const pid_t ja = ::getpid();
    const uid_t uzivatel = ::getuid();
    int zabito = 0;
    const QStringList polozky = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& polozka : polozky) {
        bool ok = false;
        const int cislo = polozka.toInt(&ok);
        const auto pid = static_cast<pid_t>(cislo);
        // /proc also holds names that are not numbers, such as "self"; init and this process are
        // left out.
        if (!ok || pid <= 1 || pid == ja) {
            continue;
        }
        // The descriptor pins the process: every check below is about the
        // process it will signal, even if the id were reused meanwhile.
        const int pidfd = ::pidfd_open(pid, 0);
        if (pidfd < 0) {
            continue;
        }
        const auto stat = prectiStat(pid);
        const QString cesta = spustitelny(pid);
        // All conditions must hold: stopped, owned by this user, no Kvelo parent, and running
        // whisper-cli from inside the helper folder. A running recogniser is left alone. SIGKILL
        // is used because it works on a stopped process, whereas SIGTERM would stay pending until
        // it continued.
        const bool osirely = stat && stat->stav == 'T' && realnyUzivatel(pid) == uzivatel &&
                             !rodicJeKvelo(stat->rodic) && cesta.startsWith(slozka) &&
                             cesta.endsWith(QLatin1String("/whisper-cli"));
        if (osirely && ::pidfd_send_signal(pidfd, SIGKILL, nullptr, 0) == 0) {
            ++zabito;
        }
        ::close(pidfd);
    }
    if (zabito > 0) {
        logZmeny(
            QStringLiteral("ukončeno %1 zastavených osiřelých procesů whisper-cli po minulém běhu")
                .arg(zabito));
    }
    return zabito;
}

void obnovProTesty() {
    if (Identita::jeOstra()) {
        return;
    }
    Stav& s = stav();
    const Zamek zamek(s.zamek);
    s.nahrava = false;
    s.procesy.clear();
    s.prerusene.clear();
    // Read again rather than cleared, so a test can change the variable and then call this.
    s.predstirane = predstiraneZProstredi();
}

}  // namespace kvelo::PrioritaPrepisu
