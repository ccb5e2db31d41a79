/*
 * Reads one environment variable as optional text.
 */
#include "core/PromennaKvelo.h"

#include <QFile>

#include <cstdlib>

namespace kvelo {

std::optional<QString> promennaKvelo(const char* nazev) {
    const char* hodnota = std::getenv(nazev);
    // The null test comes first because the second one dereferences the pointer.
    if (hodnota == nullptr || *hodnota == '\0') {
        return std::nullopt;
    }
    return QFile::decodeName(hodnota);
}

}  // namespace kvelo
