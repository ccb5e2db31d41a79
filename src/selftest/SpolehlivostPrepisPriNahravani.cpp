/*
 * Checks how transcription gives way to a recording: first the pure decisions by memory and mode,
 * then their effect on real sleep processes standing in for the recogniser. The process checks
 * switch a recording state shared by the whole process on and off and register pids with it. They
 * therefore depend on their order, and each leaves the recording switched off for the next.
 */
#include "core/Samotest.h"
#include "processing/PrioritaPrepisu.h"
#include "selftest/SpolehlivostProcesy.h"
#include "selftest/SpolehlivostSekce.h"

#include <sys/resource.h>
#include <cerrno>
#include <cstdint>
#include <optional>

namespace kvelo {

namespace {

using namespace PrioritaPrepisu;
using SpolehlivostProcesy::Sleep;
using SpolehlivostProcesy::stoji;

QString text(const char* utf8) {
    return QStringLiteral("přepis při nahrávání: ") + QString::fromUtf8(utf8);
}

// A check without its test process fails instead of passing unseen.
bool spusten(const Sleep& p, Kontroly& k) {
    if (!p) {
        k.pridej(text("/bin/sleep nejde spustit"));
    }
    return static_cast<bool>(p);
}

// Only switches the shared state on and starts no recording. The memory, in GB, is passed in so
// that the outcome does not depend on the computer running the test.
void zapni(Rezim r, std::optional<std::uint64_t> pamet) {
    nastavNahravani(true, r, pamet);
}
void vypni(Rezim r) {
    nastavNahravani(false, r);
}

void rozhodnuti(Kontroly& k) {
    const auto bezVolby = [](std::uint64_t gb) { return rezim(std::nullopt, gb); };
    k.over(bezVolby(8) == Rezim::pozastavit && bezVolby(16) == Rezim::pozastavit &&
               bezVolby(24) == Rezim::pozastavit,
           text("Macy pod 32 GB mají přepis pozastavit"));
    k.over(bezVolby(32) == Rezim::bezet && bezVolby(48) == Rezim::bezet, text("od 32 GB běží dál"));
    // An explicit choice beats the memory, so 8 GB can run on and 64 GB can pause. An unknown word
    // is ignored and the memory decides, which for 64 GB means running on.
    k.over(rezim(QStringLiteral("bezet"), 8) == Rezim::bezet &&
               rezim(QStringLiteral("pozastavit"), 64) == Rezim::pozastavit &&
               rezim(QStringLiteral("nesmysl"), 64) == Rezim::bezet,
           text("skrytý přepínač má přednost, nesmysl se ignoruje"));
    // Memory matters only in the pausing mode, where 8 GB ends the process while 16 and 24 GB
    // pause it. The running mode slows it down at 48 GB and at 8 GB alike.
    k.over(priStartu(Rezim::pozastavit, 8) == PriStartu::ukoncit &&
               priStartu(Rezim::pozastavit, 16) == PriStartu::pozastavit &&
               priStartu(Rezim::pozastavit, 24) == PriStartu::pozastavit &&
               priStartu(Rezim::bezet, 48) == PriStartu::zpomalit &&
               priStartu(Rezim::bezet, 8) == PriStartu::zpomalit,
           text("co s běžícím přepisem při začátku nahrávání"));
    // Only the combination of true and the running mode halves the threads from 8 to 4. A paused
    // transcription keeps 8.
    k.over(vlakna(false, Rezim::bezet) == 8 && vlakna(false, Rezim::pozastavit) == 8 &&
               vlakna(true, Rezim::bezet) == 4 && vlakna(true, Rezim::pozastavit) == 8,
           text("počet vláken"));
}

// A second recognition process registered while a recording runs.
void spustenyBehemNahravani(Kontroly& k) {
    Sleep p2;
    if (!spusten(p2, k)) {
        return;
    }
    // The caller has left a recording switched on, so registering alone must stop the process,
    // with no new start of a recording.
    registruj(p2.pid(), Rezim::pozastavit);
    k.over(stoji(p2.pid(), true), text("přepis spuštěný během nahrávání má hned stát"));
    vypni(Rezim::pozastavit);
    k.over(stoji(p2.pid(), false), text("po konci nahrávání se má rozběhnout"));
    odregistruj(p2.pid());
}

// On a computer of 8 GB a starting recording ends the recogniser, and its
// runner hears of it once.
void ukoncenyNaMalePameti(Kontroly& k) {
    Sleep p3;
    if (!spusten(p3, k)) {
        return;
    }
    registruj(p3.pid(), Rezim::pozastavit);
    zapni(Rezim::pozastavit, 8);
    k.over(p3.skoncilSignalem(35), text("na 8GB Macu se běžící přepis má ukončit"));
    // The first call takes the pid off the register and reports the interruption, so the second
    // finds nothing left to report.
    const bool prvni = odregistruj(p3.pid());
    const bool druhy = odregistruj(p3.pid());
    k.over(prvni && !druhy, text("ukončený přepis se má ohlásit jako přerušený (jednou)"));
    vypni(Rezim::pozastavit);
}

// With plenty of memory the recogniser runs on at a lower priority.
void zpomalenyVRezimuBezet(Kontroly& k) {
    Sleep p4;
    if (!spusten(p4, k)) {
        return;
    }
    registruj(p4.pid(), Rezim::bezet);
    zapni(Rezim::bezet, 48);
    // getpriority can return -1 as a valid priority, so an error shows only in errno, which has to
    // be cleared beforehand.
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(p4.pid()));
    k.over(errno == 0 && nice == niceBezet && stoji(p4.pid(), false),
           text("v režimu bezet má běžící přepis nižší prioritu a nestojí"));
    vypni(Rezim::bezet);
    odregistruj(p4.pid());
}

void procesy(Kontroly& k) {
    // With a recording already on, these checks would switch its state off under it, so they are
    // left out.
    if (nahravaSe()) {
        return;
    }
    // Kept outside the block because the pid is asked about once more after its holder is gone.
    pid_t pid = 0;
    {
        Sleep p1;
        if (!spusten(p1, k)) {
            return;
        }
        pid = p1.pid();
        k.over(stoji(pid, false), text("nový proces nemá stát"));
        registruj(pid, Rezim::pozastavit);
        k.over(stoji(pid, false), text("bez nahrávání se přepis nezastavuje"));
        zapni(Rezim::pozastavit, 16);
        k.over(stoji(pid, true) && nahravaSe(),
               text("začátek nahrávání má běžící přepis zastavit"));
        // Releasing a forgotten process must do nothing while a recording is on, or transcription
        // would resume in the middle of it.
        pustZapomenuty(pid);
        k.over(stoji(pid, true), text("během nahrávání se stojící přepis nepouští"));
        vypni(Rezim::pozastavit);
        k.over(stoji(pid, false), text("konec nahrávání má přepis pustit dál"));
        zapni(Rezim::bezet, std::nullopt);
        k.over(stoji(pid, false), text("v režimu bezet se přepis nezastavuje"));
        vypni(Rezim::bezet);
        zapni(Rezim::pozastavit, 16);
        k.over(stoji(pid, true), text("druhé nahrávání ho má zastavit znovu"));
        // Unregistering has to resume the stopped process, since the end of the recording no
        // longer reaches a pid that is off the register.
        odregistruj(pid);
        k.over(stoji(pid, false), text("odregistrování má stojící proces pustit"));
        vypni(Rezim::pozastavit);
        // This recording stays on for the next call, which needs it to see a newly registered
        // process stopped at once.
        zapni(Rezim::pozastavit, 16);
        k.over(stoji(pid, false), text("odregistrovaný proces se nemá zastavovat"));

        spustenyBehemNahravani(k);

        // The call above switches the recording off itself, but not when its process fails to
        // start, so it is switched off again before the next checks.
        vypni(Rezim::pozastavit);
        registruj(pid, Rezim::pozastavit);
        // Stopped directly, outside a recording, the process stands with no end of recording to
        // wake it. pustZapomenuty must release it in this state.
        zastav(pid);
        k.over(stoji(pid, true), text("testovací proces má stát"));
        pustZapomenuty(pid);
        k.over(stoji(pid, false), text("stojící přepis mimo nahrávání se má pustit dál"));
        k.over(!odregistruj(pid), text("běžně skončený přepis není přerušený"));
    }
    // P1 has been ended and collected with its holder.
    k.over(PrioritaPrepisu::stoji(pid) != true, text("skončený proces"));
    // Both need the recording off at the start, because they register their process first and only
    // then switch it on.
    ukoncenyNaMalePameti(k);
    zpomalenyVRezimuBezet(k);
}

}  // namespace

void samotestPrepisuPriNahravani(Kontroly& k) {
    rozhodnuti(k);
    procesy(k);
}

}  // namespace kvelo
