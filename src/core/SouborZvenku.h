#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kvelo::SouborZvenku {

// Whether a symbolic link at the path itself is followed. Files that Kvelo
// takes from a folder it does not own (the phone's) are taken only when they
// are files of that folder, never through a link that leads elsewhere.
enum class Odkaz { nasledovat, odmitnout };

enum class Selhani {
    chybi,        // nothing at the path, or a link to nothing
    neniSoubor,   // a folder, a device, a pipe, a socket, or a refused link
    prilisVelky,  // more bytes than the limit
    nejdePrecist  // the open or a read failed; `popis` says why
};

// What tells a file's contents apart without reading them: a save that
// replaces the file gives another inode, an edit in place another time or
// size.
struct Stav {
    qint64 velikost = 0;
    qint64 zmenaNs = 0;  // modification time, nanoseconds since 1970
    quint64 inode = 0;
    quint64 zarizeni = 0;

    friend bool operator==(const Stav&, const Stav&) = default;
};

// The status of the file at the path, following links; nothing when there
// is none or it cannot be asked.
std::optional<Stav> stav(const QString& cesta);
// The same of the file `jmeno` in the open folder `slozka` (or AT_FDCWD and
// a path): a walk of a folder asks without looking the path up anew.
std::optional<Stav> stav(int slozka, const char* jmeno);

struct Vysledek {
    std::optional<QByteArray> data;  // the file, exactly when it was read
    Selhani selhani = Selhani::chybi;
    QString popis;  // why it was not read, a short Czech phrase
    // Whether `data` holds the whole file and not only its beginning.
    bool cely = true;
    // The open file's status, when it was read.
    Stav stav;
};

// Reads a whole file that came from outside Kvelo (a transcript, a file of
// the phone's folder, a client's configuration, a crash note, a log), which
// may be anything a user or another program put at the path: only a regular
// file of at most `limit` bytes is read. The open never blocks (a pipe put
// where the file was expected would wait for a writer for ever), and a device
// is not even opened, let alone read to an end it may not have. Every file
// refused for what it is (not for being missing) is logged once per process
// as "<kdo>: soubor <path> přeskočen: <popis>", so that nothing vanishes
// without a word and a library reread at every change does not fill the log.
Vysledek cti(const QString& cesta, qint64 limit, const QString& kdo,
             Odkaz odkaz = Odkaz::nasledovat);

// The first `bajtu` bytes of such a file, refused for the same reasons as by
// cti (the limit applies to the whole file), or the whole file when it is
// no longer: a caller that needs only a file's header does not read the
// rest of it.
Vysledek ctiZacatek(const QString& cesta, qint64 limit, qint64 bajtu, const QString& kdo);

// Logs, once per process, that the file at `cesta` was skipped and why, in
// the same words as cti: for a caller that refuses a file before reading it.
void nahlasPreskoceny(const QString& kdo, const QString& cesta, const QString& popis);

}  // namespace kvelo::SouborZvenku
