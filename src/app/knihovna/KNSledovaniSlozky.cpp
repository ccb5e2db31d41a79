/*
 * Turns bursts of folder changes into one call of the callback. Each directory signal starts the
 * single-shot timer, and its timeout first renews the set of watched folders, then reports the
 * change.
 */
#include "app/knihovna/KNSledovaniSlozky.h"

#include "core/Cesty.h"

#include <QDir>
#include <QSet>

namespace kvelo {

KNSledovaniSlozky::KNSledovaniSlozky(std::function<void()> zmena, QObject* rodic)
    : QObject(rodic), zmena_(std::move(zmena)) {
    klid_.setSingleShot(true);
    klid_.setInterval(klidMs);
    // Starting a running timer begins its interval again: changes at 0 and 300 ms lead to one call
    // at about 700 ms.
    connect(&hlidac_, &QFileSystemWatcher::directoryChanged, &klid_, qOverload<>(&QTimer::start));
    connect(&klid_, &QTimer::timeout, this, [this] {
        // Goes before the callback, so that a project folder just added is already watched when
        // the callback runs.
        sleduj();
        zmena_();
    });
    sleduj();
}

void KNSledovaniSlozky::sleduj() {
    const QString koren = Cesty::prepisy();
    QStringList slozky;
    if (QFileInfo(koren).isDir()) {
        slozky.append(koren);
        const QDir dir(koren);
        for (const QString& nazev : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            slozky.append(dir.filePath(nazev));
        }
    }
    const QStringList sledovane = hlidac_.directories();
    const QSet<QString> chci(slozky.cbegin(), slozky.cend());
    const QSet<QString> mam(sledovane.cbegin(), sledovane.cend());
    // Only the differences are applied; folders in both sets keep their watch without a gap.
    if (const QSet<QString> pryc = mam - chci; !pryc.isEmpty()) {
        hlidac_.removePaths(pryc.values());
    }
    if (const QSet<QString> nove = chci - mam; !nove.isEmpty()) {
        hlidac_.addPaths(nove.values());
    }
}

}  // namespace kvelo
