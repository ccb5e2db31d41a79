#pragma once

#include "core/Identita.h"
#include "platform/plocha/Dialogy.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

// The crash watchdog. The application writes a run record at start and marks
// it clean when it quits; a second copy of the program, started with
// "--hlidac <pid>", waits for the application's end, starts it again when
// the record says it did not end cleanly, and gives up after too many
// restarts in a short time.
namespace kvelo::Hlidac {

inline constexpr int maxRestartu = 3;
// Seconds; the texts call it "10 minut".
inline constexpr double oknoRestartu = 600;

// The run record beh.json. Besides the three keys every reader requires it
// carries the kernel's boot id and the process's start time, so that a
// process id that a new process took over after a reboot or a power loss does
// not pass for the application still running. Readers that do not know them
// ignore them.
struct Beh {
    qint32 pid = 0;
    QDateTime start;
    bool cisteUkonceni = false;
    std::optional<QString> bootId;
    std::optional<qint64> startProcesu;
    bool operator==(const Beh&) const = default;
};

struct Nic {
    QString duvod;
    bool operator==(const Nic&) const = default;
};
struct Spustit {
    bool operator==(const Spustit&) const = default;
};
using Rozhodnuti = std::variant<Nic, Spustit>;

enum class Druh { radne, vzdat, spustit };

QString souborBehu();
QString souborRestartu();

// The record's bytes: one line, sorted keys; and back. A record without its
// three required keys, or with one of the wrong kind, is no record.
QByteArray zakoduj(const Beh& beh);
std::optional<Beh> dekoduj(const QByteArray& bajty);
QByteArray zakodujRestarty(const QList<QDateTime>& restarty);
QList<QDateTime> dekodujRestarty(const QByteArray& bajty);

// In the application. zapisStart: whether the previous run ended uncleanly;
// then writes this run's record. zapisCisteUkonceni: marks this run's record
// clean. spustHlidace: starts the watchdog (production only).
bool zapisStart();
void zapisCisteUkonceni();
void spustHlidace();

// What the start tells when the previous run did not end cleanly: the log
// line, and the notification, whose text depends on whether a stored
// recording was left recording.
QString radekPoPadu();
struct OznameniPoPadu {
    QString titulek;
    QString text;
    bool operator==(const OznameniPoPadu&) const = default;
};
OznameniPoPadu oznameniPoPadu(bool rozdelanaNahravka);
// Whether a stored recording is still in the recording state.
bool rozdelanaNahravka();

// The crash note that the watchdog leaves in Cesty::pady() when the
// application ended uncleanly: when it ran, when its end was found, and
// whether it was started again. Nothing of the user's content.
QString zaznamOPadu(const Beh& beh, const QDateTime& ted, bool spustenZnovu);
// Writes it as "<product>-<local time yyyyMMdd-HHmmss>.crash"; silent when
// the folder cannot be written.
void zapisZaznamOPadu(const Beh& beh, const QDateTime& ted, bool spustenZnovu);

// The watchdog process of the running application, started as nobody's child
// in a session of its own; its process id or the reason it did not start.
std::variant<qint32, QString> spustProcesHlidace(const QString& program, qint32 pid);

std::optional<Beh> nactiBeh();
QList<QDateTime> nactiRestarty();

// The application's run of the record still goes on: its process lives and
// is the same process as when the record was written (same boot, same start
// time, where the record knows them).
bool behZije(const Beh& beh);

// The pure crash test: an unclean record of another process that `zije`
// reports as gone.
bool predchoziSpadl(const std::optional<Beh>& beh, qint32 ja,
                    const std::function<bool(qint32)>& zije);

// The pure relaunch decision and the kind of outcome.
Rozhodnuti rozhodni(const std::optional<Beh>& beh, qint32 pid, const QList<QDateTime>& restarty,
                    const QDateTime& ted);
Druh druh(const std::optional<Beh>& beh, qint32 pid, const QList<QDateTime>& restarty,
          const QDateTime& ted);

// The relaunch command of a test build: KVELO_HLIDAC_PRIKAZ in `prostredi`,
// a JSON array of texts with the program first. Nothing when it is unset,
// and nothing in the production build whatever the variable and the folder
// redirections say: anybody who can set a user's environment could otherwise
// have the installed program's watchdog run a command of their choice.
std::optional<QString> prikazTestu(const QProcessEnvironment& prostredi,
                                   bool jeOstra = Identita::jeOstra());

// How a watchdog run ended: its exit status, and whether the user is still
// to learn in a window that it gave up, where no notification server took
// the message (the installed program only).
struct KonecHlidani {
    int kod = 0;
    bool varovatOknem = false;
    bool operator==(const KonecHlidani&) const = default;
};

// The whole watchdog run for the application `pid`. Lines meant for the
// console (the notice when it gives up in a test build) go to `vypis`. It
// opens no window itself: the run keeps no connection to the display while
// it waits, since it outlives the application and maybe its session.
KonecHlidani hlidej(qint32 pid, const std::function<void(const QString&)>& vypis);

// The window that tells the user the watchdog gave up: "Kvelo se nedaří
// spustit" with what it means, a warning over every window with one button.
Otazka varovaniVzdani();
// The same in the log, where no window can open either.
void zalogujVzdani();

}  // namespace kvelo::Hlidac
