#include "startup/KonfiguraceUzivatele.h"

#include "core/Cesty.h"
#include "core/Identita.h"

namespace kvelo::KonfiguraceUzivatele {

QString slozka() {
    const QString domov = Identita::domov();
    if (domov != Cesty::home()) {
        return domov + QStringLiteral("/.config");
    }
    // The settings domains live in "kvelo" inside the same folder.
    return Cesty::konfigurace();
}

}  // namespace kvelo::KonfiguraceUzivatele
