/*
 * Clears the way for this start when a Kvelo process still owns the former identifier's name on
 * the session bus. pockejAUkonci() loops over two branches: while a recording is in progress it
 * sleeps and looks again, otherwise it removes the old agent, sends SIGTERM, and sends SIGKILL to
 * what remains. After each round that does not return, the list of copies and the recording state
 * are read afresh, so the branch can change either way. The system is reached through the
 * functions in Okoli, while krok() and nahravaPrave() decide from what they are given.
 */
#include "startup/StarsiInstance.h"

#include "core/AppImageKvela.h"
#include "core/Hodiny.h"
#include "core/Identita.h"
#include "core/Log.h"
#include "core/Spust.h"
#include "platform/procesy/ProcesyJadra.h"
#include "platform/procesy/ZivotProcesu.h"
#include "platform/sbernice/VlastnikJmena.h"
#include "startup/StaryLaunchAgent.h"

#include <QDirIterator>
#include <QFileInfo>

#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace kvelo::StarsiInstance {

namespace {

QString pidy(const QList<qint32>& kopie) {
    QStringList t;
    for (qint32 pid : kopie) {
        t.append(QString::number(pid));
    }
    return t.join(QStringLiteral(", "));
}

// The older copy as the bus and the kernel show it now: still the owner of
// the name, this user's, from a Kvelo executable.
bool projdeKontrolou(qint32 pid) {
    // The bus is asked again on each call, because the name may have changed hands since the
    // process id was listed.
    const auto vlastnik = vlastnikJmena(Identita::stareID());
    if (!vlastnik || vlastnik->pid != pid || vlastnik->uid != ::getuid() ||
        pid == static_cast<qint32>(::getpid())) {
        return false;
    }
    const auto program = procesyJadra().cesta(pid);
    return program && jeProgramKvela(*program);
}

}  // namespace

Krok krok(bool bezi, bool nahravaTed) {
    if (!bezi) {
        return Krok::pokracovat;
    }
    return nahravaTed ? Krok::cekat : Krok::ukoncit;
}

bool nahravaPrave(const Seance& seance, const QDateTime& ted) {
    if (seance.stav != StavSeance::nahrava) {
        return false;
    }
    // Looks at files directly in the recording's folder, not in subfolders; a folder without files
    // counts as not recording.
    for (QDirIterator i(seance.slozka(), QDir::Files); i.hasNext();) {
        i.next();
        const QDateTime zmena = i.fileInfo().lastModified();
        // A change 119 seconds ago counts, one 120 seconds ago does not. A time ahead of the clock
        // gives a negative difference and counts as fresh.
        if (zmena.isValid() && zmena.secsTo(ted) < cerstvostNahravani) {
            return true;
        }
    }
    return false;
}

bool nahrava() {
    const QDateTime ted = Hodiny::ted();
    for (const Seance& s : Seance::vsechny()) {
        if (nahravaPrave(s, ted)) {
            return true;
        }
    }
    return false;
}

bool jeProgramKvela(const QString& cesta) {
    return QFileInfo(cesta).fileName().toLower() == QLatin1String("kvelo") ||
           jeAppImageKvela(cesta);
}

Okoli skutecneOkoli() {
    Okoli o;
    // Holds one process id at most, since a bus name has a single owner.
    o.bezici = [] {
        QList<qint32> kopie;
        if (const auto vlastnik = vlastnikJmena(Identita::stareID())) {
            if (projdeKontrolou(vlastnik->pid)) {
                kopie.append(vlastnik->pid);
            }
        }
        return kopie;
    };
    o.nahrava = [] { return nahrava(); };
    o.signal = [](qint32 pid, int signal) {
        // The handle first, then the checks: they are then about the very
        // process the signal reaches.
        const ZivotProcesu::DrzenyProces proces(pid);
        return projdeKontrolou(pid) && proces.posli(signal);
    };
    o.zije = [](qint32 pid) { return ZivotProcesu::zije(pid); };
    o.odstranAgenta = [] {
        for (const QString& soubor : StaryLaunchAgent::soubory()) {
            QFile::remove(soubor);
        }
        QStringList argv = StaryLaunchAgent::prikazVylozeni();
        const QString program = argv.takeFirst();
        spust(program, argv, std::nullopt, 10);
    };
    o.spi = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
    o.cas = [] { return Hodiny::monotonni(); };
    o.chyba = [](const QString& text) {
        std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr);
        std::fflush(stderr);
    };
    return o;
}

void pockejAUkonci() {
    // The takeover stops the old agent's unit, so a process running as that unit would be stopping
    // itself.
    if (!Identita::ostryProvoz() || StaryLaunchAgent::bezimPodNim()) {
        return;
    }
    pockejAUkonci(skutecneOkoli());
}

void pockejAUkonci(const Okoli& o) {
    QList<qint32> kopie = o.bezici();
    if (kopie.isEmpty()) {
        return;
    }
    bool nahravaTed = o.nahrava();
    bool ohlaseno = false;
    // Set once and never reset, so several recordings in a row share one waiting limit.
    const double zacatek = o.cas();
    for (;;) {
        if (krok(true, nahravaTed) == Krok::cekat) {
            // At the limit, 14400 seconds, the function returns without a signal and leaves the
            // older copy and its agent as they are.
            if (o.cas() - zacatek >= maxCekani) {
                log(QStringLiteral("Starší verze Kvela (") + Identita::stareID() +
                    QStringLiteral(", pid ") + pidy(kopie) +
                    QStringLiteral(") nahrává už přes 4 hodiny, dál nečekám a spouštím se vedle "
                                   "ní"));
                return;
            }
            // The loop comes back here about every five seconds; the flag keeps the notice to a
            // single one.
            if (!ohlaseno) {
                log(QStringLiteral("Starší verze Kvela (") + Identita::stareID() +
                    QStringLiteral(", pid ") + pidy(kopie) +
                    QStringLiteral(") právě nahrává. Počkám na konec nahrávání a pak ji "
                                   "nahradím."));
                logVyprazdni();
                o.chyba(QStringLiteral(
                    "Kvelo: starší verze právě nahrává, nová se spustí po konci nahrávání."));
                ohlaseno = true;
            }
            o.spi(5);
        } else {
            log(QStringLiteral("Starší verze Kvela (") + Identita::stareID() +
                QStringLiteral(") běží a nenahrává: ukončuji ji a nahrazuji"));
            // The agent goes before the signals: its files can no longer start the older copy at a
            // next login, and stopping its unit may already end a copy that runs in it.
            o.odstranAgenta();
            for (qint32 pid : kopie) {
                o.signal(pid, SIGTERM);
            }
            const auto nekteraBezi = [&] {
                return std::any_of(kopie.begin(), kopie.end(), o.zije);
            };
            // Up to 15 seconds for an orderly end, looked at every quarter of a second and cut
            // short once no listed copy lives.
            const double konecCekani = o.cas() + 15;
            while (nekteraBezi() && o.cas() < konecCekani) {
                o.spi(0.25);
            }
            for (qint32 pid : kopie) {
                if (!o.zije(pid)) {
                    continue;
                }
                // A recording may have begun during those 15 seconds. It must not be cut off by
                // SIGKILL, so the loop is left; the copy still lives, and the fresh reading below
                // leads to the waiting branch.
                if (o.nahrava()) {
                    break;
                }
                o.signal(pid, SIGKILL);
            }
            // Gives the kernel a moment to finish a killed process before it is looked for again.
            o.spi(0.5);
            if (!nekteraBezi()) {
                return;
            }
        }
        // Read anew, since the name may by now belong to another process or to none.
        kopie = o.bezici();
        if (kopie.isEmpty()) {
            return;
        }
        nahravaTed = o.nahrava();
    }
}

}  // namespace kvelo::StarsiInstance
