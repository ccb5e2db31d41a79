#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <sys/types.h>

namespace kvelo {

// A file could not be written; `what()` names the file and the system's reason.
class ChybaZapisu : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces the file at `cesta` so that readers in any process see either the
// old content or the new one, never a mix, and the new one survives a crash:
// a temporary file in the same folder is written, flushed to disk, renamed over
// the target, and the folder itself is flushed. The folder must exist.
// Throws ChybaZapisu; on failure the old file is untouched and no temporary
// file is left behind.
void zapisAtomicky(const QString& cesta, const QByteArray& obsah, mode_t prava = 0644);

}  // namespace kvelo
