#pragma once

#include <QString>

#include <sys/types.h>
#include <cstdint>
#include <functional>
#include <optional>

// The transcription priority: while a recording runs, speech recognition
// gives way to it. With plenty of memory recognition goes on with fewer
// threads and a lower scheduling priority; otherwise the running recogniser
// is stopped until the recording ends, or, with little memory, ended so that
// its memory is freed and its part transcribed again afterwards.
//
// Every member may be called from any thread. The state is guarded by one
// lock held only for one operation; no other lock is taken under it.
namespace kvelo::PrioritaPrepisu {

// How recognition behaves while a recording runs.
enum class Rezim {
    pozastavit,  // pause recognition until the recording ends
    bezet,       // keep recognising with fewer threads and lower priority
};
QString nazev(Rezim rezim);

// What happens to running recognition processes when a recording starts.
enum class PriStartu { ukoncit, pozastavit, zpomalit };

constexpr int vlaknaBezne = 8;
constexpr int vlaknaPriNahravani = 4;
// Physical memory in decimal gigabytes from which the default mode is bezet.
constexpr std::uint64_t pametProBeh = 32;
// Physical memory in decimal gigabytes from which running processes are
// stopped rather than ended.
constexpr std::uint64_t pametProPauzu = 16;
constexpr int niceBezet = 10;
// The runner's code of a recognition run that a starting recording ended.
constexpr int kodPreruseno = -3;

// The mode for a stored choice ("pozastavit" or "bezet", exactly) and the
// memory; any other choice lets the memory decide.
Rezim rezim(const std::optional<QString>& volba, std::uint64_t pametGB);
// The mode now: bezet while a recording is pretended, else the stored choice
// (PolozkyNastaveni::prepisPriNahravani, read afresh) and this computer's memory.
Rezim rezim();
// Physical memory in decimal gigabytes (bytes / 1,000,000,000, truncated).
std::uint64_t pametGB();
PriStartu priStartu(Rezim rezim, std::uint64_t pametGB);
int vlakna(bool nahrava, Rezim rezim);

// True while a recording is in progress or pretended.
bool nahravaSe();
// The thread count a recognition run starting now uses for its whole run.
int vlaknaTed();
// True while recognition is paused: a recording is in progress in mode
// pozastavit.
bool pozastaveno();

// A recording started (true) or ended (false). Applies the change to every
// registered recognition process and logs one line per change.
void nastavNahravani(bool nahrava, std::optional<Rezim> rezim = std::nullopt,
                     std::optional<std::uint64_t> pametGB = std::nullopt);

// A recognition process has just started; a recording in progress applies to
// it at once (lower priority, or stopped; never ended).
void registruj(pid_t pid, std::optional<Rezim> rezim = std::nullopt);
// The runner is done with it: continues it if stopped. True once when the
// process was ended because a recording started.
bool odregistruj(pid_t pid);
// Continues a registered process left stopped although nothing records.
void pustZapomenuty(pid_t pid);

// Whether the process is stopped; nothing when its state cannot be read.
std::optional<bool> stoji(pid_t pid);

// SIGCONT and SIGSTOP to a child that the child-process registry holds, so a
// process that merely got the same id later is never signalled. True when
// the signal was delivered.
bool pokracuj(pid_t pid);
bool zastav(pid_t pid);

// Blocks while a recording is in progress that recognition must not compete
// with, checking once a second (on the clock of core/Hodiny.h), until
// `ukoncuje` answers true. True when it waited at least once.
bool pockejNaKonecNahravani(const std::function<bool()>& ukoncuje = [] { return false; });

// The folder of the whisper-cli that the application carries:
// libexec/kvelo/ beside the folder of the running executable, ending in "/".
QString slozkaPomocniku();

// At start-up: kills the stopped whisper-cli processes of this user that an
// earlier run of the application left behind in the helper folder `helpery`
// (no live Kvelo parent any more). Returns how many were killed.
int uklidOsirelych(const QString& helpery = slozkaPomocniku());

// Test builds only: forgets the recording flag and the registered processes
// and reads the pretended recording (KVELO_TEST_NAHRAVA) again. Does nothing
// in the production build.
void obnovProTesty();

}  // namespace kvelo::PrioritaPrepisu
