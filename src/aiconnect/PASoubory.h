#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <sys/types.h>
#include <exception>
#include <functional>
#include <optional>

namespace kvelo {

// A failure of reading, backing up or writing a client's configuration file.
class PASouborChyba : public std::exception {
public:
    enum class Druh {
        // The file exists but cannot be read; `text` says why.
        nejdePrecist,
        // A write step failed; `text` says which and why.
        zapis,
        prilisVelky,
        // The file no longer holds the bytes the edit was computed from.
        zmenenoMezitim,
        // The file is read-only, or its link leads where no file can be
        // made; `text` says which. The user connects by hand then.
        nejdeZapsat
    };

    explicit PASouborChyba(Druh druh, QString text = {});

    Druh druh;
    QString text;

    const char* what() const noexcept override;
    bool operator==(const PASouborChyba& jina) const {
        return druh == jina.druh && text == jina.text;
    }

private:
    QByteArray popisUtf8;
};

// The three file operations that make an edit of another program's file
// safe: a bounded read, a backup of the old bytes, and a write that replaces
// the file atomically and only while it still holds those bytes. An edit
// calls them in this order: cti once, then, after the edit is verified,
// zalohuj (only when the file existed) and zapisAtomicky.
namespace PASoubory {

inline constexpr qint64 maxVelikost = 8 * 1024 * 1024;
inline constexpr int pocetZaloh = 10;

// The file's bytes, following symbolic links; nothing when no file exists.
// Throws PASouborChyba: a folder or another file that is not a regular one
// (a pipe would never end) cannot be read, a file over `limit` is too large.
std::optional<QByteArray> cti(const QString& cesta, qint64 limit = maxVelikost);

// Keeps `puvodni`, the bytes of `soubor` before an edit, as
// `slozka`/`klient`/"yyyyMMdd-HHmmss-SSS-<file name>" (local time of `ted`),
// private to the user: the folders 0700, the file 0600, whatever they had
// before. Only the `ponechat` newest backups of the client stay; hidden
// files are neither counted nor removed. Returns the backup's path. Throws
// PASouborChyba::zapis.
QString zalohuj(const QString& soubor, const QByteArray& puvodni, const QString& klient,
                const QString& slozka, const QDateTime& ted, int ponechat = pocetZaloh);

// The file a write of `cesta` replaces or creates: the path itself, or the
// end of its symbolic links, also when that file does not exist yet (a
// link into a folder of dotfiles stays a link and gets its target). Throws
// PASouborChyba::nejdeZapsat when the file is read-only (its owner took
// the write permission away on purpose), and when a link leads into a
// folder that does not exist or goes round in circles.
QString cilZapisu(const QString& cesta);

// Replaces the file that cilZapisu() finds for `cesta` (refused as there)
// with `data`, keeping its permissions (0644 for a new file), through a
// hidden temporary file beside it that takes its place in one step. Writes
// only while the file still holds exactly `puvodni` (still does not exist,
// for nothing), up to the moment of the replacement; otherwise throws
// zmenenoMezitim. Other failures throw zapis. The file keeps its former
// content (or the other program's) on every failure and no temporary file
// is left.
void zapisAtomicky(const QByteArray& data, const QString& cesta,
                   const std::optional<QByteArray>& puvodni);

// Test builds only: `hak` runs with the file's real path between the last
// read of the file and its replacement, where another program's change
// would be lost; an empty function removes it. The production build never
// calls it.
void nastavPredNahrazenim(std::function<void(const QString& cil)> hak);

// Creates the file `nazev` in the open folder `slozka` with exactly the
// permissions `prava` and the content `data`. Never follows or replaces
// anything already there, a symbolic link included. 0, or the errno of the
// step that failed (the half-written file removed).
int vytvorNovy(int slozka, const QByteArray& nazev, const QByteArray& data, mode_t prava);

}  // namespace PASoubory

}  // namespace kvelo
