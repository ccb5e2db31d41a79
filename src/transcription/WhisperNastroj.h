#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Which whisper-cli the application runs. Kvelo carries its own build beside
// its executable; KVELO_WHISPER may name another, and a system-wide install
// may exist. A candidate is used only while it is an executable file; the
// carried build must also prove, once per version of its file, that it starts,
// ends cleanly and lists every option the recogniser's command lines use. A
// build that failed stays excluded for as long as its file is unchanged
// (same fingerprint). All state lives in memory for the life of the process.
//
// Every member may be called from any thread. The state's lock is never held
// while a child runs, so two threads may check the same file at once.
namespace kvelo::WhisperNastroj {

// The whisper.cpp version of the carried build; informational only, nothing
// depends on it (the help check vets options, never a version).
inline const QString verze = QStringLiteral("1.9.5");

// The options that the carried build's help text must list, in the order
// they are tested.
const QStringList& potrebneVolby();

// The first word of every reason that reports a time-limit overrun.
inline const QString duvodLimit = QStringLiteral("neodpověděl");

// Overruns of one unchanged carried build after which it is marked bad.
inline constexpr int maxPrekroceniLimitu = 3;

// The folder of the programs that Kvelo carries (PrioritaPrepisu's helper
// folder: libexec/kvelo/ beside the executable's bin/, in the build tree as
// in an installation).
QString vychoziBalicek();

// The carried build in a helper folder.
QString pribaleny(const QString& balicek);

// The candidates in order: the carried build, KVELO_WHISPER when set and not
// empty, "/usr/local/bin/whisper-cli", "/usr/bin/whisper-cli".
QStringList kandidati(
    const QString& balicek = vychoziBalicek(),
    const QProcessEnvironment& prostredi = QProcessEnvironment::systemEnvironment());

// The size and modification time of a file as one text; "-1-0" when they
// cannot be read. Any change of the file gives a new fingerprint.
QString otisk(const QString& cesta);

// Why a build must not be used (a reason), or nothing when it may.
using Kontrola = std::function<std::optional<QString>(const QString& cesta)>;

// The help check: runs the file with "--help" (the application's own
// environment, output and error joined, input from /dev/null) and reads its
// output for at most `limit` seconds of Hodiny::monotonni(). Nothing when it
// answered cleanly with every needed option; otherwise the reason:
// "nejde spustit: …", "neodpověděl do 5 s", "skončil s kódem N[ (signál)]",
// "nezná volbu -X". A child that overran is terminated, killed when it
// lingers, and collected; nothing of it is left behind.
std::optional<QString> zkusSpustit(const QString& cesta, double limit = 5);

// The help check, cached per fingerprint while it passes (failures are not
// cached). The default Kontrola of cesta().
std::optional<QString> duvodNepouzit(const QString& cesta);

// The build to run, or nothing when no candidate is usable. Only the carried
// build is vetted with `kontrola`; a slow answer counts a strike and lends
// the turn to another candidate, the third strike of one file marks it bad.
// Whether the choice is the carried build is read off it against the first
// of kandidati() where that is wanted: a question of its own would run the
// choice again and count a slow answer twice.
std::optional<QString> cesta(
    const QString& balicek = vychoziBalicek(),
    const QProcessEnvironment& prostredi = QProcessEnvironment::systemEnvironment(),
    const Kontrola& kontrola = duvodNepouzit);

// Excludes a build while its file stays as it is now, and logs it.
void oznacVadny(const QString& cesta, const QString& duvod);

// The build is marked bad and its file is unchanged since.
bool jeVadny(const QString& cesta);

// Counts one time-limit overrun of the file as it is now; the count so far.
int zapocitejLimit(const QString& cesta);

// The next usable candidate after a build that failed; nothing when the path
// is no candidate or none after it is usable.
std::optional<QString> zalohaZa(
    const QString& selhala, const QString& balicek = vychoziBalicek(),
    const QProcessEnvironment& prostredi = QProcessEnvironment::systemEnvironment());

// What the user is told when no build is usable. The keys of the texts are
// "whisper.nastroj.chybi.titulek" and "whisper.nastroj.chybi.napoveda".
struct ChybiText {
    QString titulek;
    QString napoveda;
};
ChybiText chybiText();

// Lets Cesty::whisper() ask cesta(); called once while the program starts.
void zaregistruj();

// The built-in self-test of the lookup and vetting, on fake builds in a
// temporary folder of its own; its failure texts, empty when it passed.
QStringList samotest();

}  // namespace kvelo::WhisperNastroj
