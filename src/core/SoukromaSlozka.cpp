/*
 * Builds a missing path from the top down: each call first has its parent made, stopping at a
 * folder that exists or at the root, then makes its own level.
 */
#include "core/SoukromaSlozka.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <cerrno>

namespace kvelo {

bool vytvorSoukromouSlozku(const QString& cesta) {
    const QString cista = QDir::cleanPath(QFileInfo(cesta).absoluteFilePath());
    if (QFileInfo(cista).isDir()) {
        return true;
    }
    const QString nadrazena = QFileInfo(cista).absolutePath();
    if (nadrazena != cista && !vytvorSoukromouSlozku(nadrazena)) {
        return false;
    }
    // Another process may create the same folder at the same moment.
    if (::mkdir(QFile::encodeName(cista).constData(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    // EEXIST may also come from a plain file at the path, which gives false here.
    return QFileInfo(cista).isDir();
}

}  // namespace kvelo
