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

struct Vysledek {
    std::optional<QByteArray> data;  // the whole file, exactly when it was read
    Selhani selhani = Selhani::chybi;
    QString popis;  // why it was not read, a short Czech phrase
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

// Logs, once per process, that the file at `cesta` was skipped and why, in
// the same words as cti: for a caller that refuses a file before reading it.
void nahlasPreskoceny(const QString& kdo, const QString& cesta, const QString& popis);

}  // namespace kvelo::SouborZvenku
