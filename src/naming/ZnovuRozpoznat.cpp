/*
 * Names a stored transcript afresh on a thread of the global pool and saves the result. The work
 * runs in a fixed order: read the current state, look for a name, read the state again, change the
 * project and perhaps the title, save, then report. The second reading matters because the search
 * can block for long, and saving the first copy would undo changes made meanwhile. Each way out of
 * the work reports exactly once through the main thread.
 */
#include "naming/ZnovuRozpoznat.h"

#include "core/Log.h"
#include "core/SeriovaFronta.h"
#include "naming/ZpNepojmenovane.h"
#include "naming/ZpPojmenuj.h"
#include "processing/Zpracovani.h"
#include "store/DoLogu.h"
#include "store/Sklad.h"
#include "transcription/JazykLogika.h"
#include "wizard/PruvodceSouhlas.h"

#include <QThreadPool>

namespace kvelo {

namespace {

void logRozpoznat(const QString& id, const QString& text) {
    log(QStringLiteral("Znovu rozpoznat ") + id + QStringLiteral(": ") + text);
}

// The proposed name, and whether the provider gave it (not only the key
// words).
struct Nalez {
    QString projekt;
    std::optional<NavrzenyNazev> odPoskytovatele;
};

// Every provider outcome other than ok falls through to the key words, as do an empty text and a
// missing consent, so a failed request can still yield a project.
std::optional<Nalez> najdi(const Prepis& kopie) {
    const QList<Projekt> projekty = zpSeznamProjektu();
    const QString text = zpTextProClauda(kopie.odstavce());
    if (!text.isEmpty() && PruvodceSouhlas::smiPoslatDoCloudu()) {
        ZpPojmenovaniVstup vstup;
        vstup.text = text;
        vstup.projekty = projekty;
        vstup.aplikace = kopie.aplikace;
        vstup.zdroj = kopie.zdroj;
        vstup.datum = kopie.datum;
        vstup.delka = kopie.delka;
        vstup.jazyk = JazykLogika::zHlavicky(kopie.navic);
        vstup.projektPrepisu = kopie.projekt;
        const VysledekPojmenovani vysledek = zpPojmenuj(vstup);
        if (vysledek.druh == VysledekPojmenovani::Druh::ok) {
            return Nalez{vysledek.navrh.projekt, vysledek.navrh};
        }
    }
    if (auto projekt = zpProjektPodleKlicovychSlov(text, projekty)) {
        return Nalez{*projekt, std::nullopt};
    }
    return std::nullopt;
}

void proved(const std::weak_ptr<Zpracovani>& slaba, const Prepis& prepis,
            const std::function<void(std::optional<Prepis>)>& hotovo) {
    // The posted lambda holds its own copies of the callback and the result, because it may run
    // after this function has returned.
    const auto oznam = [&](std::optional<Prepis> vysledek) {
        SeriovaFronta::naHlavnimVlakne(
            [hotovo, vysledek = std::move(vysledek)] { hotovo(vysledek); });
    };
    const QString& id = prepis.id;
    // The caller's copy may be out of date, so it serves only when no fresh one can be read.
    const Prepis kopie = zpCerstvyPrepis(id, prepis.url).value_or(prepis);
    const auto nalez = najdi(kopie);
    if (!nalez) {
        logRozpoznat(id, QStringLiteral("bez výsledku"));
        oznam(std::nullopt);
        return;
    }
    // A transcript that vanished during the search must not be saved, or the save could bring it
    // back.
    auto cerstvy = zpCerstvyPrepis(id, kopie.url);
    if (!cerstvy) {
        logRozpoznat(id, QStringLiteral("přepis mezitím zmizel (smazaný?), nic neukládám"));
        oznam(std::nullopt);
        return;
    }
    cerstvy->projekt = nalez->projekt;
    // A find by key words changes the project alone. A provider's name without a description keeps
    // the old description.
    if (const auto& navrh = nalez->odPoskytovatele) {
        cerstvy->nazev = navrh->nazev;
        if (navrh->popis) {
            cerstvy->popis = navrh->popis;
        }
    }
    Prepis ulozeny;
    try {
        ulozeny = Sklad::uloz(*cerstvy);
    } catch (const std::exception& e) {
        logRozpoznat(id, QStringLiteral("zápis selhal: ") + QString::fromUtf8(e.what()));
        oznam(std::nullopt);
        return;
    }
    logRozpoznat(id, QLatin1Char('[') + DoLogu::projekt(ulozeny.projekt) + QStringLiteral(", ") +
                         DoLogu::nazev(ulozeny.nazev) + QLatin1Char(']'));
    // Only a provider's name settles the deferred entry. After a find by key words the entry
    // stays, so a later run can still supply a title.
    if (nalez->odPoskytovatele) {
        ZpNepojmenovane::odeber(id);
        if (const auto fronta = slaba.lock()) {
            fronta->naplanujDopojmenovani();
        }
    }
    oznam(ulozeny);
    if (const auto fronta = slaba.lock()) {
        fronta->oznam(true);
    }
}

}  // namespace

void znovuRozpoznat(Zpracovani& fronta, const Prepis& prepis,
                    std::function<void(std::optional<Prepis>)> hotovo) {
    // The weak pointer is empty when no shared_ptr owns the queue or it is gone by then. The name
    // is still saved and reported, and just the steps on the queue are skipped.
    QThreadPool::globalInstance()->start(
        [slaba = fronta.weak_from_this(), prepis, hotovo = std::move(hotovo)] {
            proved(slaba, prepis, hotovo);
        });
}

}  // namespace kvelo
