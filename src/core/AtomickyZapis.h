#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <sys/types.h>
#include <stdexcept>

namespace kvelo {

// A file could not be written; `what()` names the file and the system's reason.
// The error number lets callers tell causes apart (a denied access, a full
// disk) without reading the text, which depends on the system's language.
class ChybaZapisu : public std::runtime_error {
public:
    ChybaZapisu(const QString& popis, int cislo)
        : std::runtime_error(popis.toStdString()), cislo_(cislo) {}

    // The errno of the failed step.
    int cislo() const { return cislo_; }

private:
    int cislo_;
};

// Replaces the file at `cesta` so that readers in any process see either the
// old content or the new one, never a mix, and the new one survives a crash:
// a temporary file in the same folder is written, flushed to disk, renamed over
// the target, and the folder itself is flushed. The folder must exist.
// Throws ChybaZapisu; on failure the old file is untouched and no temporary
// file is left behind.
void zapisAtomicky(const QString& cesta, const QByteArray& obsah, mode_t prava = 0644);

// How nahradSouborem puts a file in its target's place.
enum class Nahrazeni {
    // Over whatever is there.
    prepis,
    // Swapped with what is there, in one step: the target's former file then
    // lies at the temporary name for the caller to look at and remove. ENOENT
    // when the target is gone; EINVAL where the file system cannot swap.
    vymena,
    // Only where nothing is: EEXIST when something is; EINVAL where the file
    // system cannot tell.
    jenNovy,
};

// Puts a finished file written beside its target in the target's place: the
// file is flushed to disk, renamed to the target in one step and the folder
// flushed, so that readers see the old file or the new one and a crash never
// leaves neither. Returns 0, or the errno of the step that failed; on failure
// the target is untouched and `docasny` stays for the caller to remove.
int nahradSouborem(const QString& docasny, const QString& cil,
                   Nahrazeni zpusob = Nahrazeni::prepis);

// Removes what zapisAtomicky leaves behind when its process dies between
// creating the temporary file and renaming it: hidden files named "." + the
// name of a Markdown or JSON file + "." + six letters or digits, in `slozka`
// (and its subfolders when `podslozky`), last changed more than ten minutes
// before `ted`, so that a write in progress elsewhere is left alone. Such a
// copy may hold the text of a transcript deleted since. Returns how many
// were removed.
int uklidDocasne(const QString& slozka, bool podslozky, const QDateTime& ted);

// Writes every byte to the open descriptor, going on after interrupted and
// partial writes. Returns 0, or the errno of the write that failed.
int zapisVse(int fd, QByteArrayView obsah);

}  // namespace kvelo
