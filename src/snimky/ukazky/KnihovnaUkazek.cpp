/*
 * Passes the snapshot generators' requests on to the application's shared library, store and
 * project list. Reading goes through Knihovna::shared(), except for najdi(), which asks Sklad
 * directly; uloz(), odstran() and vyprazdniProjekty() write to the store and do not call obnov()
 * themselves, so a caller that wants the library read again after writing does that itself.
 */
#include "snimky/ukazky/KnihovnaUkazek.h"

#include "app/knihovna/KnihovnaModel.h"
#include "app/popover/PopoverModel.h"
#include "core/Log.h"
#include "core/Nastaveni.h"
#include "library/KNDatum.h"
#include "models/ModelWhisper.h"
#include "processing/Zpracovani.h"
#include "snimky/ukazky/TichyPrehravac.h"
#include "store/Index.h"
#include "store/Knihovna.h"
#include "store/Projekty.h"
#include "store/Sklad.h"
#include "store/SkladChyba.h"

#include <QFile>

#include <cstdio>

namespace kvelo::KnihovnaUkazek {

void obnov() {
    Knihovna::shared().obnov();
}

// Hands on a reference, not a copy; copy the list to keep its contents across an obnov().
const QList<Prepis>& prepisy() {
    return Knihovna::shared().prepisy();
}

bool maProjekt(const QString& nazev) {
    return Knihovna::shared().projekt(nazev).has_value();
}

// Each call makes a new window state and player, while the library beneath is the shared one.
std::shared_ptr<KnihovnaModel> modelKnihovny() {
    return std::make_shared<KnihovnaModel>(
        std::make_unique<KNStav>(std::make_unique<TichyPrehravac>()), Knihovna::shared());
}

std::shared_ptr<PopoverModel> modelPopoveru(ZverejnenyStav& stav, AkcePopoveru akce) {
    return std::make_shared<PopoverModel>(stav, Knihovna::shared(), Nastaveni::shared(),
                                          std::move(akce));
}

// Works on its own copy, whose path is overwritten whatever the caller had set. The reason for a
// failure is dropped here; use the returned transcript, which is the store's.
std::optional<Prepis> uloz(Prepis prepis) {
    prepis.url = Sklad::cilovaCesta(prepis);
    try {
        return Sklad::uloz(prepis);
    } catch (const SkladChyba&) {
        return std::nullopt;
    }
}

void odstran(const QString& soubor) {
    // Comes before the index is written, so that the index is generated without the file. The
    // result is not checked: a file already gone still gets the index renewed.
    QFile::remove(soubor);
    Sklad::generujIndex();
}

std::optional<Prepis> najdi(const QString& id) {
    return Sklad::najdi(id);
}

void vyprazdniProjekty() {
    try {
        Projekty::uloz({});
    } catch (const Projekty::ProjektyChyba&) {
        // Logged by the store; the render shows what the list holds.
    }
}

void zkontrolujData() {
    for (const QString& chyba : KNDatum::samotest()) {
        log(QStringLiteral("Náhledy: samotest dat: ") + chyba);
        // The temporary byte array lives until the end of this whole statement, which keeps the
        // pointer valid for fputs().
        std::fputs((QStringLiteral("✗ UIKnihovna, data: ") + chyba + QLatin1Char('\n'))
                       .toUtf8()
                       .constData(),
                   stderr);
    }
}

QString krokCekaNaModel() {
    return Zpracovani::krokCekaNaModel;
}

qint64 velikostVychozichModelu() {
    // Summed in 64 bits, as a total in bytes can exceed what an int holds; no default models give
    // 0.
    qint64 celkem = 0;
    for (const ModelWhisper& m : ModelWhisper::vychozi()) {
        celkem += m.velikost;
    }
    return celkem;
}

}  // namespace kvelo::KnihovnaUkazek
