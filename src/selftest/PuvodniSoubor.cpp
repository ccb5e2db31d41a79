#include "selftest/PuvodniSoubor.h"

#include "core/AtomickyZapis.h"

#include <QFile>

namespace kvelo {

PuvodniSoubor::PuvodniSoubor(QString cesta) : cesta_(std::move(cesta)) {
    QFile f(cesta_);
    if (f.open(QIODevice::ReadOnly)) {
        obsah_ = f.readAll();
    }
}

void PuvodniSoubor::vrat() const {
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

}  // namespace kvelo
