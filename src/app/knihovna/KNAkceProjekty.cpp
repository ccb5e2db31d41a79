/*
 * Carries out the project commands of the library window: showing folders, and renaming, saving,
 * creating and removing projects. Each form command trims and checks its input first and returns a
 * sentence on refusal, before anything has changed. Accepted work goes to the library, and steps
 * that depend on its outcome are chained through `hotovo`: the form's other fields are saved after
 * a rename, and a project is removed after its transcripts went to the Trash. Where the window
 * shows the project being renamed or removed, its section is switched as well, since sections are
 * identified by the project's name.
 */
#include "app/knihovna/KNAkce.h"

#include "core/Cesty.h"
#include "core/Log.h"
#include "core/LogCisteni.h"
#include "core/PravidlaVlaken.h"
#include "core/Unicode.h"
#include "core/VychoziSlozka.h"
#include "library/KNDatum.h"
#include "platform/plocha/Plocha.h"
#include "store/Knihovna.h"
#include "store/Sklad.h"
#include "store/SkladNazvy.h"
#include "store/SlozkaProjektu.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace kvelo::KNAkce {

namespace {

// Only composes the path; the folder need not exist.
QString slozka(const QString& nazev) {
    return Sklad::slozkaProjektu(Cesty::prepisy(), nazev);
}

// Why the new name cannot be used, or nothing. Two projects never share a
// folder, which on a file system that ignores letter case also means names
// whose folders differ in case only.
std::optional<QString> odmitnuti(const Knihovna& knihovna, const QString& stary,
                                 const QString& novy) {
    if (novy.isEmpty()) {
        return Texty::zadejNazev;
    }
    // The folder comparison also refuses spellings that differ from the reserved name but would
    // land in its folder.
    if (novy == Projekt::nezarazeno || Sklad::stejnyNazevSlozky(novy, Projekt::nezarazeno)) {
        return Texty::nezarazenoObsazeno;
    }
    for (const Projekt& p : knihovna.projekty()) {
        // The renamed project is left out of the folder comparison, so "Web" can become "web". If
        // another project is called "Web", the same new name is refused.
        if (p.nazev == novy || (p.nazev != stary && Sklad::stejnyNazevSlozky(p.nazev, novy))) {
            return Texty::existuje(novy);
        }
    }
    return std::nullopt;
}

// The key words of a form's comma-separated field, trimmed, blanks left out.
QStringList rozdelSlova(const QString& slova) {
    // " web, ,api" gives "web" and "api". A field of blanks and commas gives an empty list, and
    // repeated words stay repeated.
    QStringList vysledek;
    for (const QString& s : slova.split(QLatin1Char(','))) {
        if (const QString orezane = s.trimmed(); !orezane.isEmpty()) {
            vysledek.append(orezane);
        }
    }
    return vysledek;
}

int pocetPrepisu(const Knihovna& knihovna, const QString& projekt) {
    int pocet = 0;
    for (const Prepis& p : knihovna.prepisy()) {
        pocet += p.projekt == projekt ? 1 : 0;
    }
    return pocet;
}

}  // namespace

void zobrazKoren() {
    const QString koren = Cesty::prepisy();
    // mkpath also succeeds when the folder is already there, so the mark is set on every
    // successful call, not only on the first creation.
    if (QDir().mkpath(koren)) {
        VychoziSlozka::oznacZalozenou();
    } else {
        // Copied at once, because the logging calls below may overwrite errno.
        const int cislo = errno;
        log(QStringLiteral("Knihovna: složku ") + LogCisteni::ocisti(koren) +
            QStringLiteral(" nejde založit: POSIX ") + QString::number(cislo));
        if (Sklad::jeOdepreniPristupu(cislo)) {
            Sklad::priOdepreniPristupu(VychoziSlozka::popis(koren));
        }
    }
    // Attempted even when the folder could not be created; the failure has been logged by then.
    Plocha::aktualni().otevriSlozku(koren);
}

// A project without a folder on disk shows the root folder instead, which is created if needed.
void zobrazProjekt(const QString& nazev) {
    const QString cesta = slozka(nazev);
    if (QFileInfo(cesta).exists()) {
        Plocha::aktualni().zobrazSoubory({cesta});
    } else {
        zobrazKoren();
    }
}

void smazPrazdnou(const QString& cesta) {
    Sklad::smazPrazdnou(cesta);
}

// On a refusal `hotovo` is dropped without being called; the returned sentence is the only answer.
std::optional<QString> prejmenujProjekt(Knihovna& knihovna, KNStav& stav, const QString& stary,
                                        const QString& novyText, Hotovo hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    const QString novy = novyText.trimmed();
    if (novy.isEmpty()) {
        return Texty::zadejNazev;
    }
    // An unchanged name counts as success: `hotovo` runs before this returns, and the library is
    // not touched.
    if (novy == stary) {
        if (hotovo) {
            hotovo();
        }
        return std::nullopt;
    }
    if (auto duvod = odmitnuti(knihovna, stary, novy)) {
        return duvod;
    }
    knihovna.prejmenujProjekt(stary, novy, std::move(hotovo));
    // Done without waiting for the library, as the old name's section would otherwise stay
    // selected with no project behind it.
    if (stav.sekce() == KNSekce::proProjekt(stary)) {
        stav.nastavSekci(KNSekce::proProjekt(novy));
    }
    return std::nullopt;
}

std::optional<QString> ulozProjekt(Knihovna& knihovna, KNStav& stav, const QString& puvodni,
                                   const QString& nazevText, const QString& popis,
                                   const QString& slova, const QString& barva, Hotovo hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    const QString nazev = nazevText.trimmed();
    if (nazev.isEmpty()) {
        return Texty::zadejNazev;
    }
    // A project another window or an AI client removed meanwhile: saving
    // must not look as if it worked.
    if (!knihovna.projekt(puvodni)) {
        return Texty::projektNeexistuje;
    }
    // May run long after the form is gone, so the form's values are captured by copy; only the
    // library is a reference and must live on. It is mutable so that `hotovo` can be moved out.
    auto ulozZbytek = [&knihovna, nazev, popis = popis.trimmed(),
                       klicovaSlova = rozdelSlova(slova), barva, hotovo = std::move(hotovo)]() mutable {
        // The list is read when this runs, after the rename, so the project is looked up under its
        // new name. Only the three form fields are replaced in it; the others, such as the
        // confidential flag, keep their current values.
        QList<Projekt> projekty = knihovna.projekty();
        const auto it = std::find_if(projekty.begin(), projekty.end(),
                                     [&](const Projekt& p) { return p.nazev == nazev; });
        if (it == projekty.end()) {
            // The function's return value cannot carry this failure, so it goes to the library's
            // alert.
            knihovna.nastavPosledniChybu(Texty::projektNeexistuje);
            if (hotovo) {
                hotovo();
            }
            return;
        }
        it->popis = popis;
        it->klicovaSlova = klicovaSlova;
        it->barva = barva;
        knihovna.ulozProjekty(projekty, std::move(hotovo));
    };
    if (nazev != puvodni) {
        // The rest is saved as the rename's completion, so a refused name leaves the description,
        // key words and colour unsaved too.
        if (auto duvod = prejmenujProjekt(knihovna, stav, puvodni, nazev, std::move(ulozZbytek))) {
            return duvod;
        }
        return std::nullopt;
    }
    ulozZbytek();
    return std::nullopt;
}

// The fields the form does not have keep the defaults of Projekt. There is no completion callback,
// so an empty result says only that the name was accepted.
std::optional<QString> zalozProjekt(Knihovna& knihovna, const QString& nazevText,
                                    const QString& popis, const QString& slova,
                                    const QString& barva) {
    KVELO_JEN_HLAVNI_VLAKNO();
    const QString nazev = nazevText.trimmed();
    if (nazev.isEmpty()) {
        return Texty::zadejNazev;
    }
    if (nazev == Projekt::nezarazeno) {
        return Texty::nezarazenoObsazeno;
    }
    if (knihovna.projekt(nazev)) {
        return QStringLiteral("Projekt „") + nazev + QStringLiteral("“ už existuje.");
    }
    Projekt p;
    p.nazev = nazev;
    p.popis = popis.trimmed();
    p.klicovaSlova = rozdelSlova(slova);
    p.barva = barva;
    knihovna.pridejProjekt(p);
    return std::nullopt;
}

// Takes both the flag and at least one transcript to refuse: a confidential project with none can
// be removed, as nothing would move to "Nezařazeno". An unknown name is not refused here.
std::optional<QString> odebraniOdmitnuto(const Knihovna& knihovna, const QString& nazev) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (const auto p = knihovna.projekt(nazev);
        p && p->duverny && pocetPrepisu(knihovna, nazev) > 0) {
        return Texty::duvernyDoNezarazenych;
    }
    return std::nullopt;
}

std::optional<QString> odeberProjekt(Knihovna& knihovna, KNStav& stav, const QString& nazev,
                                     Hotovo hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    // Asked again even if the caller has already asked before its question, since transcripts may
    // have been added in between.
    if (std::optional<QString> odmitnuti = odebraniOdmitnuto(knihovna, nazev)) {
        return odmitnuti;
    }
    knihovna.smazProjekt(nazev, false, std::move(hotovo));
    if (stav.sekce() == KNSekce::proProjekt(nazev)) {
        stav.nastavSekci(KNSekce::vsechny());
    }
    return std::nullopt;
}

QString zpravaSmazaniProjektu(const Projekt& projekt, int pocet) {
    // Returns before the confidential sentence is added, which speaks of transcripts and would
    // make no sense for an empty project.
    if (pocet < 1) {
        return QStringLiteral("Projekt je prázdný.");
    }
    QString zprava = QStringLiteral("Projekt má ") +
                     knSklon(pocet, QStringLiteral("přepis"), QStringLiteral("přepisy"),
                             QStringLiteral("přepisů")) +
                     QStringLiteral(". Smazané přepisy najdeš v\u00A0Koši.");
    if (projekt.duverny) {
        zprava += Texty::duvernySkryty;
    }
    return zprava;
}

// Only the branch that keeps the transcripts can refuse. With `sPrepisy` the result is empty
// before the outcome is known, and later failures show in the library's alert.
std::optional<QString> smazProjekt(Knihovna& knihovna, KNStav& stav, const Projekt& projekt,
                                   bool sPrepisy, QUndoStack* undo, Hotovo hotovo) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (!sPrepisy) {
        return odeberProjekt(knihovna, stav, projekt.nazev, std::move(hotovo));
    }
    // The section is left before the deletion starts, and stays left even if the project is kept
    // in the end.
    if (stav.sekce() == KNSekce::proProjekt(projekt.nazev)) {
        stav.nastavSekci(KNSekce::vsechny());
    }
    QSet<QString> ids;
    for (const Prepis& p : knihovna.prepisy()) {
        if (p.projekt == projekt.nazev) {
            ids.insert(p.id);
        }
    }
    // The project goes once the transcripts are in the Trash. One that
    // failed to go would be filed under "Nezařazeno" by the removal: for a
    // confidential project that would show it to AI clients, so the project
    // then stays with it (the failure is in the library's alert already).
    smaz(knihovna, stav, ids, undo,
         [&knihovna, nazev = projekt.nazev, hotovo = std::move(hotovo)]() mutable {
             // Flag and count are read anew here, because what matters is which transcripts are
             // left after the move to the Trash.
             const auto p = knihovna.projekt(nazev);
             if (p && p->duverny && pocetPrepisu(knihovna, nazev) > 0) {
                 // `hotovo` runs although the project stays, so a caller waiting for it is not
                 // left hanging. It carries no outcome and does not prove that the project is
                 // gone.
                 if (hotovo) {
                     hotovo();
                 }
                 return;
             }
             knihovna.smazProjekt(nazev, false, std::move(hotovo));
         });
    return std::nullopt;
}

}  // namespace kvelo::KNAkce
