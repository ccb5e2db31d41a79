/*
 * Sends the paths as file URLs in one D-Bus call and returns before the answer, leaving a watcher
 * that frees itself to open the first path's folder if an error comes back, which needs a running
 * event loop in the calling thread.
 */
#include "platform/plocha/ZobrazeniSouboru.h"

#include "platform/sbernice/Sbernice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace kvelo::ZobrazeniSouboru {

void zobraz(const QStringList& cesty) {
    if (cesty.isEmpty()) {
        return;
    }
    QStringList adresy;
    for (const QString& c : cesty) {
        adresy.append(QUrl::fromLocalFile(c).toString(QUrl::FullyEncoded));
    }
    QDBusMessage zadost = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    zadost << adresy << QString();
    // Not waited for: a file manager that starts slowly must not stop the
    // window.
    auto* cekani = new QDBusPendingCallWatcher(
        relacniSbernice(QStringLiteral("kvelo-soubory")).asyncCall(zadost));
    // The folder is worked out now and kept in the handler, since the caller's list may be gone
    // when the reply comes.
    QObject::connect(cekani, &QDBusPendingCallWatcher::finished, cekani,
                     [cekani, slozka = QFileInfo(cesty.first()).absolutePath()] {
                         if (cekani->isError()) {
                             QDesktopServices::openUrl(QUrl::fromLocalFile(slozka));
                         }
                         cekani->deleteLater();
                     });
}

}  // namespace kvelo::ZobrazeniSouboru
