#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The user's mail client, reached through xdg-email: a new message with the
// recipient, subject, body and an attachment, which the user reviews and
// sends. Nothing is ever sent from here.
namespace kvelo::PostovniKlient {

// Whether xdg-email is installed and the default mail client is one it
// hands an attachment to; other clients would silently drop it. Asks
// xdg-mime with a time limit: never call it on the GUI thread.
bool umiPrilohu();

// Starts xdg-email with the message; false when it could not be started.
bool napis(const QString& komu, const QString& predmet, const QString& telo,
           const std::optional<QString>& priloha);

}  // namespace kvelo::PostovniKlient
