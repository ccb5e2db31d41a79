/*
 * Writes a placeholder transcript into a project's folder and hands back a handle whose release
 * undoes it.
 */
#include "OdlozenaUkazka.h"

#include "app/knihovna/KNOdlozene.h"
#include "core/Cesty.h"
#include "core/Format.h"
#include "core/Hodiny.h"

#include <QDir>
#include <QFile>

namespace kvelo {

std::shared_ptr<void> odlozenaUkazka(const QString& projekt, const QString& nazev, qint64 pred) {
    const QString slozka = Cesty::prepisy() + QLatin1Char('/') + projekt;
    // Asked before mkpath creates the folder and hides the answer.
    const bool zalozit = !QDir(slozka).exists();
    QDir().mkpath(slozka);
    const QString soubor = slozka + QLatin1Char('/') +
                           Format::souborDatum(Hodiny::ted().addSecs(-pred)) + QLatin1Char(' ') +
                           nazev + QStringLiteral(".md");
    // The contents never show: the file is held back before anything reads it.
    auto zadrzene = std::make_shared<KNOdlozene::Zadrzene>(QStringList{soubor});
    QFile f(soubor);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write("---\n---\n");
    }
    // The pointer is null, so it tests false, yet the deleter still runs once the last copy goes.
    return std::shared_ptr<void>(nullptr, [zadrzene, soubor, slozka, zalozit](void*) mutable {
        zadrzene.reset();
        QFile::remove(soubor);
        // rmdir takes only an empty folder, so one that gained other files stays.
        if (zalozit) {
            QDir().rmdir(slozka);
        }
    });
}

}  // namespace kvelo
