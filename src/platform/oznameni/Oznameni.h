#pragma once

#include <QString>

// Desktop notifications: org.freedesktop.Notifications on the session bus.
namespace kvelo::Oznameni {

// Shows a notification at once, without actions; waits at most `limit`
// seconds for the notification server's answer. False when no server took
// it (no session bus, no server, no answer in time).
bool posli(const QString& titulek, const QString& text, double limit = 5);

}  // namespace kvelo::Oznameni
