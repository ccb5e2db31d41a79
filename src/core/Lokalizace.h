#pragma once

#include <QString>

namespace kvelo {

// A user text by its localisation key. The program ships only its Czech
// texts, so the default is the answer; the key stays beside every text so
// that a translation table can be put in here alone.
inline QString lokalizuj(const char* klic, const QString& vychozi) {
    static_cast<void>(klic);
    return vychozi;
}

}  // namespace kvelo
