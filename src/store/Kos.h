#pragma once

#include "store/Prepis.h"

#include <QList>
#include <QString>

#include <optional>

// Deleting a transcript never destroys it: its file goes to the user's Trash
// (the freedesktop Trash) after a last version of it was kept, followed by
// the recording's folder when no other file carries the id, and the caller
// gets the list of what moved so that it can offer to undo.
namespace kvelo::Sklad {

// One item moved to the Trash.
struct Vyhozeno {
    QString puvodni;  // where it was
    QString vKosi;    // where the Trash keeps it

    friend bool operator==(const Vyhozeno&, const Vyhozeno&) = default;
};

size_t qHash(const Vyhozeno& v, size_t seed = 0);

// Moves the transcript's file, then its recording folder, to the Trash and
// rewrites INDEX.md. Throws SkladChyba: nenalezeno when its file is gone and
// several files carry its id, zapis when the file cannot be moved; nothing
// further is moved then.
QList<Vyhozeno> smaz(const Prepis& prepis);

// Moves the items back, in order, and rewrites INDEX.md. Never overwrites
// anything and never throws: nothing on success, else one Czech sentence
// naming every item that failed.
std::optional<QString> vratZKose(const QList<Vyhozeno>& polozky);

}  // namespace kvelo::Sklad
