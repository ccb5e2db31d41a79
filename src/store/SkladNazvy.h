#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The store's rules for names and places in the transcripts folder: the safe
// file name of a title or project, and whether a file lies inside a folder.
namespace kvelo::Sklad {

// A file or folder name made of a title or project name that may come from
// outside (an AI client, the naming service, a hand-edited file): no path
// separators, no characters other desktops refuse, no control characters,
// at most 90 user-perceived characters and 200 bytes of UTF-8 (whole
// characters only), "Bez názvu" when nothing is left.
QString bezpecnyNazev(const QString& nazev);

// The folder of a project in the transcripts folder `koren`: the existing
// folder whose name equals the project's safe name under canonical
// equivalence (a name may be stored decomposed, as some file systems and
// sync services leave it), else the safe name as it is. Without this, a
// move into such a project would make a second folder beside its own.
QString slozkaProjektu(const QString& koren, const QString& projekt);

// The components of `soubor` below the folder `koren`, or nothing when the
// file does not lie inside it. Folder names are compared after canonical
// composition but otherwise exactly: Linux file systems tell letter case
// apart, so a sibling folder that differs only in case is outside.
std::optional<QStringList> relativniCesta(const QString& soubor, const QString& koren);

// Whether `soubor` lies inside `koren` (the root itself does not), with
// symbolic links resolved in both.
bool jeVKnihovne(const QString& soubor, const QString& koren);

}  // namespace kvelo::Sklad
