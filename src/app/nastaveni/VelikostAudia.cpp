/*
 * Measures the audio under a recordings folder and words the result. Each direct subfolder is one
 * recording, searched to any depth; matching files add their bytes, and the folder adds at most
 * one to the count. The wording then depends on that count first and on the bytes second.
 */
#include "app/nastaveni/VelikostAudia.h"

#include "core/Format.h"
#include "library/KNDatum.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>

namespace kvelo {

namespace {

bool jeAudio(const QString& cesta) {
    static const QSet<QString> pripony{"m4a", "caf", "wav", "mp3", "aac", "flac", "qta", "mp4"};
    return pripony.contains(QFileInfo(cesta).suffix().toLower());
}

// Space on disk: a sparse or compressed file counts what it really takes.
qint64 velikostSouboru(const QString& cesta) {
    struct stat udaje {};
    // lstat does not follow links, so a symbolic link counts its own size and not its target's. A
    // file that cannot be read here adds 0 bytes, yet its recording still counts.
    if (::lstat(QFile::encodeName(cesta).constData(), &udaje) != 0) {
        return 0;
    }
    // st_blocks is in units of 512 bytes: 8 blocks make 4096 bytes.
    return udaje.st_blocks > 0 ? qint64(udaje.st_blocks) * 512 : qint64(udaje.st_size);
}

}  // namespace

VelikostAudia spocitejAudio(const QString& slozkaNahravek) {
    VelikostAudia v;
    // Only folders are listed, so audio lying directly in slozkaNahravek is not counted.
    const QFileInfoList nahravky =
        QDir(slozkaNahravek).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& nahravka : nahravky) {
        bool maAudio = false;
        QDirIterator it(nahravka.filePath(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString cesta = it.next();
            if (jeAudio(cesta)) {
                v.bajty += velikostSouboru(cesta);
                maAudio = true;
            }
        }
        v.nahravek += maAudio ? 1 : 0;
    }
    return v;
}

QString popisVelikosti(qint64 bajty, int nahravek) {
    if (nahravek == 0) {
        return QStringLiteral("Žádné audio");
    }
    return Format::velikost(bajty) + QStringLiteral(" v\u00A0") +
           knSklon(nahravek, QStringLiteral("nahrávce"), QStringLiteral("nahrávkách"),
                   QStringLiteral("nahrávkách"));
}

}  // namespace kvelo
