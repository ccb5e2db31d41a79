/*
 * Matches a path's text against fixed markers and the temporary folder, without looking at the
 * disk.
 */
#include "startup/Umisteni.h"

#include <QDir>

namespace kvelo::Umisteni {

namespace {

bool podSlozkou(const QString& cesta, const QString& slozka) {
    // Cleaning drops a trailing slash, so exactly one is added back: "/x/tmp" covers "/x/tmp/a"
    // but not "/x/tmpa". The root is refused because every absolute path would match.
    const QString s = QDir::cleanPath(slozka);
    return !s.isEmpty() && s != QLatin1String("/") && cesta.startsWith(s + QLatin1Char('/'));
}

}  // namespace

bool jeDocasne(const QString& cesta, const QString& docasna) {
    if (cesta.contains(QLatin1String("/AppTranslocation/")) ||
        cesta.contains(QLatin1String("/.mount_"))) {
        return true;
    }
    for (const char* zacatek :
         {"/Volumes/", "/private/var/folders/", "/tmp/", "/var/tmp/", "/media/", "/run/media/"}) {
        if (cesta.startsWith(QLatin1String(zacatek))) {
            return true;
        }
    }
    return podSlozkou(cesta, docasna);
}

bool jeDocasne(const QString& cesta) {
    return jeDocasne(cesta, QDir::tempPath());
}

}  // namespace kvelo::Umisteni
