#include "startup/KonfiguraceUzivatele.h"

#include "core/Cesty.h"
#include "core/DomenaNastaveni.h"
#include "core/Identita.h"

#include <QFileInfo>

namespace kvelo::KonfiguraceUzivatele {

QString slozka() {
    const QString domov = Identita::domov();
    if (domov != Cesty::home()) {
        return domov + QStringLiteral("/.config");
    }
    // The settings domains live in "kvelo" inside the same folder.
    return QFileInfo(DomenaNastaveni::slozka()).path();
}

}  // namespace kvelo::KonfiguraceUzivatele
