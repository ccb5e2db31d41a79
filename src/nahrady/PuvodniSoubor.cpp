/*
 * Remembers the state of files and folders at construction and restores it only when the owner
 * calls vrat, as no destructor does so.
 */
#include "nahrady/PuvodniSoubor.h"

#include "core/AtomickyZapis.h"
#include "store/VerzePrepisu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvelo {

PuvodniSoubor::PuvodniSoubor(QString cesta) : cesta_(std::move(cesta)) {
    QFile f(cesta_);
    if (f.open(QIODevice::ReadOnly)) {
        obsah_ = f.readAll();
    }
}

void PuvodniSoubor::vrat() const {
    // An empty file still has a value here and is written back empty, not removed.
    if (!obsah_) {
        QFile::remove(cesta_);
        return;
    }
    try {
        zapisAtomicky(cesta_, *obsah_, 0600);
    } catch (const ChybaZapisu&) {
        // Reported by the checks that depend on the file.
    }
}

PuvodniVerze::PuvodniVerze(const QStringList& ids)
    : korenByl_(QFileInfo::exists(VerzePrepisu::koren())) {
    for (const QString& id : ids) {
        if (!QFileInfo::exists(VerzePrepisu::slozka(id))) {
            nove_.append(id);
        }
    }
}

void PuvodniVerze::vrat() const {
    for (const QString& id : nove_) {
        QDir(VerzePrepisu::slozka(id)).removeRecursively();
    }
    // rmdir takes only an empty folder, so versions of other transcripts keep the root.
    if (!korenByl_) {
        QDir().rmdir(VerzePrepisu::koren());
    }
}

}  // namespace kvelo
