/*
 * Puts the sample files into the transcripts folder on construction and undoes it on destruction.
 * What was there before is noted first: the project list, whether an index existed, and the names
 * of the folders. The destructor works from those notes, so they have to be taken before the
 * samples are saved. An empty `soubory_` stands both for a refusal and for nothing saved, and then
 * the destructor leaves everything alone.
 */
#include "snimky/ukazky/UkazkyListy.h"

#include "core/Cesty.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "core/PolozkyNastaveni.h"
#include "snimky/ukazky/KNUkazka.h"
#include "store/Index.h"
#include "store/Knihovna.h"
#include "store/Sklad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvelo {

namespace {

QString indexKnihovny() {
    return Cesty::prepisy() + QStringLiteral("/INDEX.md");
}

// Makes two paths comparable as text: a relative one becomes absolute and dots and doubled slashes
// go, so "/data/x/../kniha/" gives "/data/kniha".
QString standardni(const QString& cesta) {
    return QDir::cleanPath(QFileInfo(cesta).absoluteFilePath());
}

}  // namespace

std::optional<QString> UkazkyListy::procNezakladat() {
    const QString knihovna = qEnvironmentVariable("KVELO_KNIHOVNA");
    if (knihovna.isEmpty()) {
        return QStringLiteral("KVELO_KNIHOVNA není nastavená");
    }
    const QString cesta = standardni(knihovna);
    if (cesta == standardni(Cesty::vychoziPrepisy()) ||
        cesta == standardni(Nastaveni::shared().cti(PolozkyNastaveni::slozkaPrepisu))) {
        return QStringLiteral("KVELO_KNIHOVNA ukazuje na skutečnou knihovnu");
    }
    return std::nullopt;
}

bool UkazkyListy::smimeZakladat(const QString& kdo) {
    if (const std::optional<QString> proc = procNezakladat()) {
        log(kdo + QStringLiteral(": ") + *proc + QStringLiteral(" — ukázková data nezakládám"));
        return false;
    }
    return true;
}

UkazkyListy::UkazkyListy() {
    if (!smimeZakladat()) {
        return;
    }
    projektyPred_.emplace(Cesty::projektyJSON());
    indexPred_ = QFileInfo::exists(indexKnihovny());
    const QDir koren(Cesty::prepisy());
    slozkyPred_ = koren.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // The library's own samples: a project has one colour and a call one
    // title in the popover, the panels and the library.
    soubory_ = KNUkazka::zaloz();
    if (!soubory_.isEmpty()) {
        Knihovna::shared().obnov();
    }
}

UkazkyListy::~UkazkyListy() {
    // Past this check `projektyPred_` is set, because files are saved only after it was filled.
    if (soubory_.isEmpty()) {
        return;
    }
    for (const QString& soubor : soubory_) {
        QFile::remove(soubor);
    }
    // Only folders the samples made, and only when nothing else went in.
    const QDir koren(Cesty::prepisy());
    for (const QString& slozka :
         koren.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!slozkyPred_.contains(slozka)) {
            koren.rmdir(slozka);
        }
    }
    projektyPred_->vrat();
    // The index is made anew only after the sample files are gone, so their lines drop out of it.
    if (indexPred_) {
        Sklad::generujIndex();
    } else {
        QFile::remove(indexKnihovny());
    }
    // Last, so that the library reloads from the folder and the project list as they now stand.
    Knihovna::shared().obnov();
}

}  // namespace kvelo
