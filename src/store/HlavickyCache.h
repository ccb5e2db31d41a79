#pragma once

#include "store/StavSouboru.h"

#include <QSet>
#include <QString>

#include <optional>

// The header cache, knihovna-hlavicky.json in the support folder: for every
// transcript file once read on this computer, its size, modification time
// and header (front matter and title line), so that a file whose contents a
// sync service has not downloaded can still be listed with its real id and
// title. All processes of the application share the file; the last writer
// wins. The cache in memory is guarded by one plain lock that is held only
// for map operations, never across a file read or a call into the store.
namespace kvelo::Sklad {

struct Hlavicka {
    qint64 velikost = 0;
    double zmena = 0;  // seconds since 1970 with fraction
    QString text;

    friend bool operator==(const Hlavicka&, const Hlavicka&) = default;
};

// The front matter and the title line of a file's text: from the opening
// "---" to the title line, when one of the five lines after the closing
// "---" begins with "# ", else to the closing "---". Nothing without both
// "---" lines.
std::optional<QString> hlavicka(const QString& text);

// Remembers the header of a file inside the transcripts folder, as
// `hlavicka` cuts it from the file's text, unless the cache holds it already
// for the same size and modification time. Until the process first needs the
// cache (a lookup or a walk's pruning), the headers wait beside it and are
// compared when it is read.
void zapamatujHlavicku(const QString& url, const QString& hlavicka, const StavSouboru& stav);

// Marks a walk of the transcripts folder `koren` on this thread while it
// lives. The walk enters no linked folder, so a file below `koren` that is no
// link itself lies inside the folder, and remembering its header needs no
// resolving of both paths, a system call for every component of each, for
// every file. A linked file is still resolved and checked.
class PruchodKnihovnou {
public:
    // `klicKorene` is the folder's own key (klicHlavicky), worked out once
    // for the whole walk.
    explicit PruchodKnihovnou(const QString& klicKorene);
    ~PruchodKnihovnou();

    PruchodKnihovnou(const PruchodKnihovnou&) = delete;
    PruchodKnihovnou& operator=(const PruchodKnihovnou&) = delete;

    // Whether the file `url` with the cache key `klic` lies in the walked
    // folder as far as the walk alone can tell.
    bool obsahuje(const QString& url, const QString& klic, const StavSouboru& stav) const;

private:
    QString predpona_;
    const PruchodKnihovnou* predchozi_;
};

// The cache key of a file: its absolute path, cleaned.
QString klicHlavicky(const QString& url);

// The entry of a file, whatever size and time it records.
std::optional<Hlavicka> ulozenaHlavicka(const QString& url);

// After a full walk of `koren`: drops the entries of files under it that the
// walk did not meet, and writes the file when anything changed. Entries of
// other folders stay. Write failures are ignored; the next change retries.
void uklidHlavicky(const QString& koren, const QSet<QString>& videne);

// Lets go of the cache in memory when the file holds all of it, after a
// walk has written it: ten thousand headers are megabytes that a process
// needs only at its next change or lookup, which reads the file again.
void pustHlavicky();

// The cache file.
QString souborHlavicek();

}  // namespace kvelo::Sklad
