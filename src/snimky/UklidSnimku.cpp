/*
 * Compares the folders before and after the renders and removes what was added. The constructor
 * lists the existing paths and remembers the files that may be rewritten, so it has to run before
 * the first render. The destructor drains the library, deletes the new paths, then puts the
 * remembered files back.
 */
#include "snimky/UklidSnimku.h"

#include "core/Cesty.h"
#include "core/Nastaveni.h"
#include "core/ZamekSouboru.h"
#include "snimky/ukazky/UkazkyListy.h"
#include "store/HlavickyCache.h"
#include "store/Knihovna.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace kvelo {

namespace {

// Every file and folder under `koren`, hidden ones included.
QSet<QString> obsah(const QString& koren) {
    QSet<QString> cesty;
    // Links to folders are listed but not entered, as the iterator isn't told to follow them, so
    // nothing outside the root gets into the set.
    QDirIterator i(koren, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDirIterator::Subdirectories);
    while (i.hasNext()) {
        cesty.insert(i.next());
    }
    return cesty;
}

}  // namespace

UklidSnimku::UklidSnimku(const QString& vystup) : vystup_(QDir::cleanPath(vystup)) {
    koreny_.append(Cesty::podpora());
    if (!UkazkyListy::procNezakladat()) {
        koreny_.append(Cesty::prepisy());
    }
    for (const QString& koren : koreny_) {
        pred_ += obsah(koren);
    }
    // The settings domain in force, which the renders' windows write.
    soubory_.emplace_back(Nastaveni::souborDomeny());
    soubory_.emplace_back(ZamekSouboru::soubor(Nastaveni::souborDomeny()));
    for (const QString& soubor :
         {Cesty::projektyJSON(), Cesty::prepisy() + QStringLiteral("/INDEX.md"),
          Sklad::souborHlavicek()}) {
        soubory_.emplace_back(soubor);
    }
}

UklidSnimku::~UklidSnimku() {
    Knihovna::shared().obnov();
    const QSet<QString> log{Cesty::logSoubor(), ZamekSouboru::soubor(Cesty::logSoubor())};
    for (const QString& koren : koreny_) {
        // The deepest first, so that a folder is empty when its turn comes.
        QStringList nove = obsah(koren).subtract(pred_).subtract(log).values();
        std::sort(nove.begin(), nove.end(), [](const QString& a, const QString& b) {
            // Depth is the number of slashes: /a/b/c with three goes before /a/b with two.
            return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
        });
        for (const QString& cesta : nove) {
            // Kept are the output folder, what lies in it and the folders above it. The added
            // slash makes the match end at a whole name: for the output /a/out, /a/out/x.png stays
            // but /a/out2 doesn't.
            if (cesta == vystup_ || cesta.startsWith(vystup_ + QLatin1Char('/')) ||
                vystup_.startsWith(cesta + QLatin1Char('/'))) {
                continue;
            }
            // `isDir` follows links, so a link to a folder needs the second test to be removed as
            // a file, with its target untouched. `rmdir` takes only empty folders, so one that
            // still holds a kept file stays.
            if (QFileInfo(cesta).isDir() && !QFileInfo(cesta).isSymLink()) {
                QDir().rmdir(cesta);
            } else {
                QFile::remove(cesta);
            }
        }
    }
    for (const PuvodniSoubor& soubor : soubory_) {
        soubor.vrat();
    }
}

}  // namespace kvelo
