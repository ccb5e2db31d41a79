/*
 * Hands addresses and folders to Qt's desktop services, text to the clipboard and files to
 * ZobrazeniSouboru.
 */
#include "platform/plocha/PlochaQt.h"

#include "platform/plocha/ZobrazeniSouboru.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace kvelo {

void PlochaQt::otevriAdresu(const QString& adresa) {
    QDesktopServices::openUrl(QUrl(adresa));
}

void PlochaQt::zobrazSoubory(const QStringList& cesty) {
    ZobrazeniSouboru::zobraz(cesty);
}

void PlochaQt::otevriSlozku(const QString& cesta) {
    // fromLocalFile() takes the path literally, so a '#' or '%' in a folder's name stays part of
    // it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(cesta));
}

void PlochaQt::doSchranky(const QString& text) {
    QClipboard* schranka = QGuiApplication::clipboard();
    schranka->clear();
    schranka->setText(text);
}

}  // namespace kvelo
