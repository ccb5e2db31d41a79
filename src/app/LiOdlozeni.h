#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

// The offer panel's one-hour postponement, per bundle identifier: held in
// memory only, empty at every start. The panel's choice fills it; the state
// object reads it before it shows an offer. Main thread.
namespace kvelo::LiOdlozeni {

QHash<QString, QDateTime>& doKdy();
// True while the application's postponement lies in the future; an expired
// one is removed.
bool jeOdlozeno(const QString& bundleID);

}  // namespace kvelo::LiOdlozeni
