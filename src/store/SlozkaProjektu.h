#pragma once

#include <QString>

#include <optional>

// Renaming a project's folder when only the letter case of its name changes
// ("Porada" to "porada"), or when both names give the same folder name.
namespace kvelo::Sklad {

// Moves a file or folder without replacing whatever appeared at `na`
// meanwhile; 0 or the system's error number.
int presunBezPrepsani(const QString& z, const QString& na);

// Whether two project names give the same folder name when letter case is
// ignored, as a file system that ignores it would see them.
bool stejnyNazevSlozky(const QString& projekt, const QString& jiny);

// Deletes the folder when it holds nothing but hidden files (the file
// manager's own settings go with it); failures leave it in place.
void smazPrazdnou(const QString& slozka);

// Whether `z` and `na` name one and the same folder: the file system ignores
// letter case (or both are the same path). False when `na` does not exist.
bool stejnaSlozka(const QString& z, const QString& na);

// Renames the folder `z` to `na`, which differ in letter case only. On a
// file system that tells case apart that is one rename that never replaces
// anything at `na`; where the file system ignores case the folder goes
// through a hidden sibling ".prejmenovani-<uuid>" first. When a step fails
// the folder is back at `z` and the result is the failure's description;
// nothing on success (also when there is nothing at `z`).
std::optional<QString> prejmenujSlozku(const QString& z, const QString& na);

// The same with the way chosen by the caller: `dvaKroky` through the hidden
// sibling.
std::optional<QString> prejmenujSlozku(const QString& z, const QString& na, bool dvaKroky);

}  // namespace kvelo::Sklad
