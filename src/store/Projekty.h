#pragma once

#include "core/ZamekSouboru.h"
#include "store/Projekt.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

// The project list, projekty.json in the support folder. The application,
// the MCP server processes and the user all write it, so it is read entry by
// entry: a damaged entry is dropped, and a file that could not be read
// completely is copied aside once per distinct content before anything
// replaces it. Each write replaces the file atomically, and every
// read-modify-write of the application's processes runs under Zamek.
namespace kvelo::Projekty {

// Held around a read of the list and the write derived from it: a lock
// between the application's processes (a hidden lock file beside the list)
// and the threads of one. Without it a writer puts back the list it read and
// drops what another process wrote meanwhile, a confidential flag included.
// Nests within one thread; uloz, dopln and nacti take it themselves.
class Zamek {
public:
    Zamek();
    ~Zamek();

    Zamek(const Zamek&) = delete;
    Zamek& operator=(const Zamek&) = delete;

private:
    std::unique_lock<std::recursive_mutex> vProcesu_;
    std::unique_ptr<ZamekSouboru::Drzeni> meziProcesy_;
};

// The list could not be written. The old file is unchanged.
class ProjektyChyba : public std::runtime_error {
public:
    enum class Druh {
        // The file on disk cannot be read as a list at all: a list derived
        // from it would drop every confidential flag, so it is not replaced.
        necitelny,
        // Writing failed (folder, disk, permissions).
        zapis,
    };

    ProjektyChyba(Druh druh, const QString& popis);

    Druh druh() const { return druh_; }

private:
    Druh druh_;
};

struct NactenySoubor {
    QList<Projekt> projekty;  // the readable entries, in file order
    bool uplne = false;       // every entry could be read
    bool necitelny = false;   // the file is not a readable JSON list at all
};

// The bytes of projekty.json holding `projekty`.
QByteArray json(const QList<Projekt>& projekty);

// Reads the bytes of projekty.json entry by entry. Only a usable name is
// required: every other key falls back to its default, and a confidential
// flag that is no Boolean counts as confidential.
NactenySoubor zJson(const QByteArray& bajty);

// The twelve default colours, in order.
const QStringList& paleta();

// The list a fresh installation starts with: none, since projects are the
// user's own.
QList<Projekt> vychozi();

// The largest project list read. A project takes a few hundred bytes; a
// file far larger is no list the application wrote.
constexpr qint64 nejvetsiSoubor = 16 << 20;

// Reads the file and writes nothing. Nothing when the file is missing or
// blank. A file that is not a regular one (a pipe would wait for a writer,
// a device has no end) or is larger than nejvetsiSoubor is not read: it
// counts as unreadable.
std::optional<NactenySoubor> nactiSoubor();

// The projects sorted by name for the user's language. Creates a missing
// file with the starting list (vychozi) and backs up a file that is not complete.
QList<Projekt> nacti();

// What nacti gives, without writing anything: for a caller that must not
// wait for the disk, while a later nacti does the writing.
QList<Projekt> nactiBezZapisu();

// Writes `projekty` as the whole file. When the file on disk is not
// complete it is backed up first, and:
// - a file that is no readable list at all is not replaced (ProjektyChyba
//   necitelny), since nothing derived from it can know which projects were
//   confidential;
// - a project that the readable part of the file marks confidential stays
//   confidential.
// Throws ProjektyChyba when nothing was written; the failure is also logged.
void uloz(const QList<Projekt>& projekty);

// Adds the given projects whose names are not in the file yet. A file that
// could not be read completely is never extended.
void dopln(const QList<Projekt>& projekty);

}  // namespace kvelo::Projekty
