#pragma once

#include <QString>

#include <functional>
#include <optional>

// The desktop's notifications: org.freedesktop.Notifications on the session
// bus (the one DBUS_SESSION_BUS_ADDRESS names at the time of the call).
namespace kvelo::Oznameni {

// Whether a notification server answers on the session bus. Waits for the
// answer (at most a few seconds), so it never runs on the GUI thread.
bool serverOdpovida();

// Posts a notification at once and returns without waiting: `aplikace` is
// the sender's name, `id` the transcript a click opens; `text` is plain
// text, escaped for the server. Every notice names the application's
// desktop entry and icon; one without `id` replaces this process's earlier
// notice of the same title and text. A bus or server that
// is missing or refuses is not reported: the notice is simply not seen.
// Main thread.
void zverejni(const QString& aplikace, const QString& titulek, const QString& text,
              const std::optional<QString>& id);

// Posts a notification and waits, at most `limitMs`, for the server to take
// it; whether it did. For a process that ends right after posting, which
// must know whether its message arrived. Any thread.
bool zverejniAPockej(const QString& aplikace, const QString& titulek, const QString& text,
                     int limitMs);

// The transcript id of the notification with the number the server gave
// it, when it was posted with one. Main thread.
std::optional<QString> idPrepisu(quint32 cislo);

// Calls `klik` on the main thread whenever the user clicks one of this
// process's notifications (the server's ActionInvoked of the "default"
// action), with the transcript id it was posted with, if any. One listener;
// a later call replaces it.
void priKliknuti(std::function<void(const std::optional<QString>& id)> klik);

}  // namespace kvelo::Oznameni
