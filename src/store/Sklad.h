#pragma once

#include "core/ZamekSouboru.h"
#include "store/Prepis.h"
#include "store/SkladChyba.h"
#include "store/SkladNazvy.h"
#include "store/VerzePrepisu.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// The transcript files in the transcripts folder: one folder per project, one
// Markdown file per transcript. The application, the MCP server processes,
// other computers through a sync service and the user in a file manager may
// all change the same file. Within one process every save, trash and restore
// runs under one recursive lock; between processes nothing is locked: every
// record read from a file carries a snapshot of what it read, and a save
// merges field by field with what is on disk now, or refuses with a conflict.
//
// Any thread may call the store. Reading takes no lock and relies on every
// file being replaced atomically.
namespace kvelo::Sklad {

// Saves a transcript, the one way to write a transcript file. Keeps the
// previous file as a version (for `duvodVerze`, or the reason the change
// itself suggests), renames and moves the file when title or project changed,
// and rewrites INDEX.md. The result carries a fresh snapshot. Throws
// SkladChyba.
Prepis uloz(const Prepis& prepis, std::optional<VerzePrepisu::Duvod> duvodVerze = std::nullopt);

// Every transcript of the transcripts folder, newest first. Empty while the
// folder must not be read yet or cannot be listed; creates nothing.
QList<Prepis> nactiVse();

// The walk of nactiVse with every file read by `nacti` instead, on all cores at
// once and in no order: a caller that remembers what it read before reads
// again only the files that changed since.
QList<Prepis> nactiVsePres(const std::function<std::optional<Prepis>(const QString&)>& nacti);

// Calls `soubor` for every file that nactiVse would read, with the
// descriptor of its folder and its name there (or AT_FDCWD and its whole
// path), its path as nactiVse gives it and its place in nactiVse's walk
// (which orders transcripts of the same date), without opening any, on all
// cores at once and in no order: a caller that remembers what the files held
// can tell from their status alone whether a walk would find anything new.
// False when that cannot be told so (the folder must not be read yet, a
// folder cannot be listed, the walk would give a placeholder or drop
// duplicates) or when `soubor` returned false; the walk then stops.
bool projdiSoubory(const std::function<bool(int slozka, const char* jmeno, const QString& cesta,
                                            size_t poradi)>& soubor);

// Once per process, on its first read of the library `koren`: removes the
// temporary copies that a save killed midway left behind. Every walk of
// nactiVse calls it; a caller that reads the library through projdiSoubory
// calls it itself.
void uklidPoPadu(const QString& koren);

// The transcript files that a walk of nactiVse found but `prectene`, what
// it read, does not hold: files that are not UTF-8, have no front matter or
// no acceptable id. In the order of the walk.
QStringList necitelne(const QList<Prepis>& prectene);

// The first transcript with the id, walking the whole library.
std::optional<Prepis> najdi(const QString& id);

// Where the transcript's file belongs now.
QString cilovaCesta(const Prepis& prepis);

// Whether a system error number means that access was denied.
bool jeOdepreniPristupu(int cisloChyby);

// Called with the transcripts folder's description when a save is denied
// access; the application installs it at start to tell the user.
void nastavPriOdepreniPristupu(std::function<void(const QString&)> priOdepreni);
void priOdepreniPristupu(const QString& popisSlozky);

// Held through every save, trash and restore: the process's recursive lock,
// and on the outermost level of a thread also a lock between the processes
// of the application (a hidden lock file in the support folder). Without the
// second, two processes could both merge with the same file and the later
// write would silently drop the earlier one's change. Taken before the
// header cache's lock, never after it.
class Drzeni {
public:
    Drzeni();
    ~Drzeni();

    Drzeni(const Drzeni&) = delete;
    Drzeni& operator=(const Drzeni&) = delete;

private:
    std::unique_lock<std::recursive_mutex> zamek_;
    std::unique_ptr<ZamekSouboru::Drzeni> meziProcesy_;
};

}  // namespace kvelo::Sklad
