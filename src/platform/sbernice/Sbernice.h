#pragma once

#include <QDBusConnection>
#include <QString>

namespace kvelo {

// A connection of its own, named after `ucel`, to the session bus that the
// environment names now, made anew when that bus went away: Qt's shared
// session connection keeps the address of its first use for the whole
// process.
//
// Without the variable the bus is the one a user session keeps in the
// runtime folder, when there is one; nothing is ever started to find one.
QDBusConnection relacniSbernice(const QString& ucel);

}  // namespace kvelo
