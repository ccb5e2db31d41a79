/*
 * Takes a test project with one transcript through pinning, recolouring and deletion in the shared
 * library, and checks the result in memory, in the project file and on disk. Library operations
 * report their end through a callback, so each goes through pockej before anything is read. The
 * public function adds the project, saves the transcript and refreshes the library; the checks run
 * only if that save worked. Afterwards it removes what was made and restores the shared files.
 */
#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/Samotest.h"
#include "nahrady/PuvodniSoubor.h"
#include "selftest/SamotestyJadra.h"
#include "store/Knihovna.h"
#include "store/Projekty.h"
#include "store/Sklad.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <algorithm>

namespace kvelo {

namespace {

const QString nazev = QStringLiteral("SAMOTEST PROJEKT");
const QString idPrepisu = QStringLiteral("20261118-090000");

// Runs one operation of the shared library and lets the event loop run until
// the library reports it over, so that the checks read what it changed.
void pockej(const std::function<void(Knihovna::Hotovo)>& operace) {
    QEventLoop smycka;
    // The callback may come before operace returns. Calling quit on a loop that is not running has
    // no effect, so exec would then wait forever; the flag skips it. The operation must call back
    // eventually, or this wait does not end.
    bool hotovo = false;
    operace([&] {
        hotovo = true;
        smycka.quit();
    });
    if (!hotovo) {
        smycka.exec();
    }
}

// Searches by id, because deleting a project changes the transcript's project and path.
std::optional<Prepis> prepisVKnihovne(const Knihovna& knihovna) {
    for (const Prepis& p : knihovna.prepisy()) {
        if (p.id == idPrepisu) {
            return p;
        }
    }
    return std::nullopt;
}

Prepis testovaciPrepis() {
    Prepis p;
    p.id = idPrepisu;
    p.nazev = QStringLiteral("Samotest projektu");
    p.projekt = nazev;
    p.datum = Hodiny::ted();
    p.delka = 60;
    p.zdroj = QStringLiteral("mac");
    p.mluvci = {QStringLiteral("Já")};
    p.telo = telo({{0, 0, QStringLiteral("Já"), QStringLiteral("Ahoj.")}});
    p.url = Cesty::prepisy() + u'/' + nazev + QStringLiteral("/x.md");
    return p;
}

// The steps build on each other: deletion comes last, as pinning and colour need the project to
// exist.
void kontroly(Kontroly& k, Knihovna& knihovna) {
    pockej([&](Knihovna::Hotovo h) { knihovna.pripni(nazev, true, h); });
    const auto pripnuty = knihovna.projekt(nazev);
    k.over(pripnuty && pripnuty->pripnuty, QStringLiteral("připnutí se neuložilo"));
    const QList<Projekt> serazene = knihovna.projektySerazene();
    k.over(!serazene.isEmpty() && serazene.first().nazev == nazev,
           QStringLiteral("připnutý projekt není nahoře"));

    // The project was created with palette entry 0, so entry 3 shows that the change took effect.
    // The palette needs at least four colours.
    const QString barva = Projekty::paleta().at(3);
    pockej([&](Knihovna::Hotovo h) { knihovna.nastavBarvu(nazev, barva, h); });
    const auto obarveny = knihovna.projekt(nazev);
    k.over(obarveny && obarveny->barva == barva, QStringLiteral("barva se neuložila"));

    // Reads the list from disk again, since the library in memory would show the pin even if it
    // had not been stored.
    const QList<Projekt> zeSouboru = Projekty::nacti();
    const auto vSouboru = std::find_if(zeSouboru.begin(), zeSouboru.end(),
                                       [](const Projekt& p) { return p.nazev == nazev; });
    k.over(vSouboru != zeSouboru.end() && vSouboru->pripnuty,
           QStringLiteral("připnutí není v projekty.json"));

    // With false the transcript must outlive its project and move to Projekt::nezarazeno, and the
    // emptied folder must disappear.
    pockej([&](Knihovna::Hotovo h) { knihovna.smazProjekt(nazev, false, h); });
    k.over(!knihovna.projekt(nazev), QStringLiteral("projekt po smazání zůstal v seznamu"));
    const auto presunuty = prepisVKnihovne(knihovna);
    k.over(presunuty && presunuty->projekt == Projekt::nezarazeno,
           QStringLiteral("přepis se nepřesunul do Nezařazeno"));
    k.over(!QFileInfo::exists(Cesty::prepisy() + u'/' + nazev),
           QStringLiteral("prázdná složka projektu zůstala"));

    // The collecting project has nowhere to move its transcripts, so the attempt to delete it must
    // leave them in place.
    pockej([&](Knihovna::Hotovo h) { knihovna.smazProjekt(Projekt::nezarazeno, false, h); });
    k.over(prepisVKnihovne(knihovna).has_value(),
           QStringLiteral("smazání Nezařazeno odstranilo přepis"));
}

}  // namespace

QStringList samotestProjektu() {
    // Without a separate library the suite is skipped and the empty list counts as a pass.
    if (!qEnvironmentVariableIsSet("KVELO_KNIHOVNA")) {
        return {};
    }
    const PuvodniSoubor projekty(Cesty::projektyJSON());
    const PuvodniSoubor index(Cesty::prepisy() + QStringLiteral("/INDEX.md"));
    const QString nezarazeno = Cesty::prepisy() + u'/' + Projekt::nezarazeno;
    // Remembered before anything is moved, so that the cleanup removes this folder only if the run
    // created it.
    const bool nezarazenoBylo = QFileInfo::exists(nezarazeno);
    const PuvodniVerze verze({idPrepisu});
    Knihovna& knihovna = Knihovna::shared();

    Projekt projekt;
    projekt.nazev = nazev;
    projekt.barva = Projekty::paleta().at(0);
    pockej([&](Knihovna::Hotovo h) { knihovna.pridejProjekt(projekt, h); });

    Kontroly k;
    try {
        Sklad::uloz(testovaciPrepis());
    } catch (const std::exception& e) {
        k.pridej(QStringLiteral("uložení testovacího přepisu: ") + QString::fromUtf8(e.what()));
    }
    if (k.selhani().isEmpty()) {
        // The transcript was saved through Sklad, past the library object, so the library is
        // refreshed before the checks look for it.
        knihovna.obnov();
        kontroly(k, knihovna);
    }

    // What the suite made goes again: the transcript wherever the library
    // moved it, with the versions its moves kept, the folders it left, and
    // the project list and the library's index as they were.
    if (const auto prepis = prepisVKnihovne(knihovna)) {
        QFile::remove(prepis->url);
    }
    verze.vrat();
    // rmdir removes only an empty folder, so the transcript has to be gone first, and anything
    // else stored there keeps the folder in place.
    QDir().rmdir(Cesty::prepisy() + u'/' + nazev);
    if (!nezarazenoBylo) {
        QDir().rmdir(nezarazeno);
    }
    knihovna.obnov();
    // Both files are put back last, so that no earlier cleanup step can change them afterwards.
    projekty.vrat();
    index.vrat();
    return k.selhani();
}

}  // namespace kvelo
