#pragma once

#include "store/Seance.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// A recording's folder as the queue's housekeeping sees it: its listing, its
// audio files, and the checks that every operation that deletes from it or
// moves it to the Trash goes through. Such an operation acts only on a real
// folder (never through a symbolic link) in the recordings folder whose name
// is a recording id and whose own meta.json holds that same id: a damaged or
// planted meta.json can never point it at another recording's audio.
namespace kvelo {

// "yyyyMMdd-HHmmss", perhaps followed by "-" and a counter (2, 3, …).
bool zpPlatneIdSeance(const QString& id);

// The names in a folder; nothing when it cannot be listed (missing, not a
// folder, no permission, an input/output error).
std::optional<QStringList> zpVypisSlozky(const QString& slozka);

// The recorder's audio files of a folder: names beginning "mic-", "system-"
// or "mono-" (case-sensitive) whose extension (any case) is an audio one,
// sorted by name. Nothing when the folder cannot be listed, so that a caller
// never mistakes an unreadable folder for one without audio.
std::optional<QStringList> zpAudioSoubory(const QString& slozka);

// Whether the recording's audio is still there: a file of its segment list,
// or else any audio file in its folder.
bool zpMaAudio(const Seance& seance);

// The file's modification date; nothing when it cannot be read.
std::optional<QDateTime> zpDatumZmeny(const QString& soubor);

// The latest modification date among files of a folder; nothing when none
// can be read.
std::optional<QDateTime> zpPosledniZmena(const QString& slozka, const QStringList& soubory);

// Whether a finished recording's audio still waits for its final mix: an
// uncompressed segment file is still there, or a conversion work file or the
// temporary mix is left in the folder.
bool zpPotrebujeDokoncitAudio(const Seance& seance);

// The recording's own folder (see above), or nothing.
std::optional<QString> zpVlastniSlozka(const QString& id);

// Every readable recording whose folder is its own, latest start first.
// Records in any other folder are left as they lie.
QList<Seance> zpSeanceVeVlastnichSlozkach();

// Moves the recording's own folder to the Trash. Nothing on success, else
// why not.
std::optional<QString> zpSlozkuDoKose(const QString& id);

// What emptying a folder measured and removed.
struct ZpVyprazdneno {
    std::int64_t bajtu = 0;  // the own sizes of the items found
    int polozek = 0;         // items found besides meta.json
};

// Removes every item of the recording's own folder but meta.json, files and
// subfolders with their contents, never following a symbolic link; items
// that cannot be removed stay. Nothing when the folder is not its own or
// cannot be listed.
std::optional<ZpVyprazdneno> zpVyprazdniSlozku(const QString& id);

// Tests make the listing of the folders `selze` picks fail, to reach a
// folder that cannot be listed (they run as root, who may list any folder);
// an empty function puts the real listing back.
void zpNastavNecitelne(std::function<bool(const QString&)> selze);

}  // namespace kvelo
