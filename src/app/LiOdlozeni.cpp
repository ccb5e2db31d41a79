/*
 * Keeps the end of each application's postponement and drops an expired one when it is next asked
 * about.
 */
#include "app/LiOdlozeni.h"

#include "core/Hodiny.h"

namespace kvelo::LiOdlozeni {

QHash<QString, QDateTime>& doKdy() {
    static QHash<QString, QDateTime> odlozeni;
    return odlozeni;
}

bool jeOdlozeno(const QString& bundleID) {
    const auto i = doKdy().constFind(bundleID);
    if (i == doKdy().cend()) {
        return false;
    }
    // The end itself counts as expired: a postponement until 14:00 no longer holds at exactly
    // 14:00.
    if (*i > Hodiny::ted()) {
        return true;
    }
    doKdy().erase(i);
    return false;
}

}  // namespace kvelo::LiOdlozeni
