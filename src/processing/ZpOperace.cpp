/*
 * Implements progress updates, the immediate run of one recording, the loading of its transcript
 * and the import of an audio file from outside. Both progress paths share one time stamp per
 * session, which limits how often progress alone is written to disk. An import checks the project
 * name and the file first, then creates a session folder, copies the audio into it, saves the
 * session as waiting and queues its id last. The cache, the time stamps and the run flags are
 * touched under zamek_, which is released before a session is saved or a change is announced.
 */
#include "core/Cesty.h"
#include "core/Format.h"
#include "core/Hodiny.h"
#include "core/Log.h"
#include "core/Unicode.h"
#include "processing/ZpSonda.h"
#include "processing/Zpracovani.h"
#include "store/DoLogu.h"
#include "store/Projekty.h"
#include "store/Sklad.h"
#include "store/SkladNazvy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace kvelo {

namespace {

// Seconds that must pass since a session's last save before progress alone is saved again.
constexpr double mezUlozeni = 2.0;

// Clamps to 0..1. The comparison is written so that NaN, which compares false, becomes 0 too.
double omezPostup(double postup) {
    return postup >= 0 ? std::min(postup, 1.0) : 0.0;
}

void logImportu(const QString& text) {
    log(QStringLiteral("Import: [") + text + QLatin1Char(']'));
}

// The copy gets a fixed name, so the user's file name does not enter the session folder. The
// "mono-" prefix and the "audio" extension are both ones that zpPlatneSegmenty accepts when it
// rebuilds the segments from the folder.
QString nazevKopie(const QString& soubor) {
    const QString pripona = DoLogu::pripona(soubor);
    return QStringLiteral("mono-001.") + (pripona.isEmpty() ? QStringLiteral("audio") : pripona);
}

// The project an import is filed into: an existing project (in the list or
// a folder of the library) whose name is the same after trimming and
// canonical composition, in its own spelling; else the trimmed name when
// the store would use it as the folder's name unchanged. Nothing for a name
// that the folder would not keep (a separator, a leading dot, "..", a
// control character, more than 90 characters), so that the transcript's
// header never names another project than the folder it lies in.
std::optional<QString> projektImportu(const QString& projekt) {
    // Both sides of the comparison are composed, so a name typed with "á" as one character matches
    // a folder stored as "a" plus an accent.
    const QString hledany = Unicode::nfc(projekt.trimmed());
    QStringList znama;
    if (const auto seznam = Projekty::nactiSoubor()) {
        for (const Projekt& p : seznam->projekty) {
            znama.append(p.nazev);
        }
    }
    // Folders come after the project list, so when both hold the name, the spelling from the list
    // is returned.
    znama += QDir(Cesty::prepisy()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& nazev : std::as_const(znama)) {
        if (Unicode::nfc(nazev) == hledany) {
            return nazev;
        }
    }
    if (Sklad::bezpecnyNazev(hledany) != hledany) {
        return std::nullopt;
    }
    return hledany;
}

}  // namespace

// Writes into the caller's session and saves it when the step text changes or more than mezUlozeni
// has passed. With an unchanged step, calls 0.5 s and 1.9 s after a save do not save, and one at
// 2.3 s does. A missing krok leaves the old step text and counts as no change.
void Zpracovani::aktualizuj(Seance& seance, double postup, const std::optional<QString>& krok) {
    seance.postup = omezPostup(postup);
    bool zmena = false;
    if (krok) {
        zmena = seance.krok != krok;
        seance.krok = krok;
    }
    bool ulozit = true;
    {
        const Zamek z(zamek_);
        const double ted = Hodiny::monotonni();
        // The default lies so far in the past that the first update of a session is saved.
        const double posledni = posledniUlozeni_.value(seance.id, -1e18);
        if (!zmena && ted - posledni <= mezUlozeni) {
            ulozit = false;
        } else {
            posledniUlozeni_.insert(seance.id, ted);
        }
    }
    zapis(seance, ulozit, ulozit && zmena);
}

// Works on the cached session found by id, not on an object of the caller. A report for a session
// that is not cached or is no longer being processed is dropped, so a late one cannot change a
// finished session.
void Zpracovani::nastavPostup(const QString& id, double postup) {
    postup = omezPostup(postup);
    std::optional<Seance> kopie;
    {
        const Zamek z(zamek_);
        const auto it = cache_.find(id);
        if (it == cache_.end() || it->stav != StavSeance::zpracovava) {
            return;
        }
        // Steps under 0.004 are dropped without a notice: from 0.500 a report of 0.503 is ignored,
        // while 0.505 is taken. The comparison is with the last accepted value, so small steps
        // still add up.
        if (it->postup && std::fabs(*it->postup - postup) < 0.004) {
            return;
        }
        it->postup = postup;
        const double ted = Hodiny::monotonni();
        if (ted - posledniUlozeni_.value(id, -1e18) > mezUlozeni) {
            posledniUlozeni_.insert(id, ted);
            // The copy is taken under the lock and saved after its release, so that writing the
            // file does not hold up other users of the cache.
            kopie = *it;
        }
    }
    if (kopie) {
        kopie->uloz();
    }
    oznam(false);
}

// Taking the request also removes it: remove tells whether the id was in the set, so one
// prepisCele applies to one run and the next run gets false unless it is asked for again.
Zpracovani::ZacatekBehu Zpracovani::zacniBeh(const QString& id) {
    const Zamek z(zamek_);
    return {prepsatCele_.remove(id), cekatNaPodminky_};
}

// The request waits in the set until zacniBeh takes it; asking several times before that has the
// same effect as asking once.
void Zpracovani::prepisCele(const QString& id) {
    const Zamek z(zamek_);
    prepsatCele_.insert(id);
}

void Zpracovani::nastavCekatNaPodminky(bool cekat) {
    const Zamek z(zamek_);
    cekatNaPodminky_ = cekat;
}

// Runs the work on fronta_ and relies on sync returning only after the lambda has ended, since the
// lambda writes to the local result.
std::optional<Prepis> Zpracovani::zpracujHned(const QString& id) {
    std::optional<Prepis> vysledek;
    fronta_.sync([&] {
        bool uzProbehlo = false;
        {
            const Zamek z(zamek_);
            uzProbehlo = probehlo_.contains(id);
        }
        // The id may have been processed before this call got its turn. A finished session then
        // gives its stored transcript, a waiting one goes on to a new run, and one in another
        // state gives nothing. A session that cannot be loaded goes on to zpracuj as well.
        if (uzProbehlo) {
            if (const auto seance = Seance::nacti(id)) {
                if (seance->stav == StavSeance::hotovo) {
                    vysledek = zpNactiPrepis(*seance);
                    return;
                }
                if (seance->stav != StavSeance::ceka) {
                    return;
                }
            }
        }
        {
            // Marked in a lock scope of its own, so the lock is not held during the long zpracuj
            // below.
            const Zamek z(zamek_);
            bezici_ = id;
        }
        vysledek = zpracuj(id, Bezne{});
        const Zamek z(zamek_);
        // Cleared only while it still names this recording, so a value set in the meantime is not
        // wiped out.
        if (bezici_ == id) {
            bezici_.reset();
        }
    });
    return vysledek;
}

// The stored path is tried first, and the transcript found there counts only when its id matches.
// An empty path, an unreadable file or another recording's transcript leads to the search by id.
std::optional<Prepis> zpCerstvyPrepis(const QString& id, const std::optional<QString>& url) {
    if (url && !url->isEmpty()) {
        if (auto prepis = Prepis::nacti(*url); prepis && prepis->id == id) {
            return prepis;
        }
    }
    return Sklad::najdi(id);
}

std::optional<Prepis> zpNactiPrepis(const Seance& seance) {
    return zpCerstvyPrepis(seance.id, seance.prepisCesta);
}

// The checks run before anything is created, so a refused file leaves no session behind. On
// failure the id is empty and the text is meant for the user; the log gets the name as
// DoLogu::soubor gives it.
Zpracovani::VysledekImportu Zpracovani::importujSVysledkem(const QString& soubor,
                                                           const QString& zdroj,
                                                           const std::optional<QDateTime>& datum,
                                                           const std::optional<QString>& projekt) {
    const QFileInfo info(soubor);
    const QString jmeno = info.fileName();
    const QString proLog = DoLogu::soubor(soubor);
    const auto chyba = [&](const QString& text) {
        return VysledekImportu{std::nullopt, QStringLiteral("Soubor ") + jmeno + text};
    };
    std::optional<QString> vynutit;
    // A project of nothing but spaces counts as none given.
    if (projekt && !projekt->trimmed().isEmpty()) {
        vynutit = projektImportu(*projekt);
        if (!vynutit) {
            logImportu(proLog +
                       QStringLiteral(" s projektem, jehož název nejde použít jako složku"));
            return {std::nullopt,
                    QStringLiteral("Projekt „") + *projekt +
                        QStringLiteral("“ nejde použít: jako název složky by se změnil. Zvol "
                                       "název bez lomítek, dvojteček a\u00A0řídicích znaků, který "
                                       "nezačíná tečkou a\u00A0má nejvýš 90 znaků.")};
        }
    }
    // What stands at the path decides the answer: the user hears why, and
    // nothing blocks on a pipe that no one writes to.
    if (info.isDir()) {
        logImportu(proLog + QStringLiteral(" je složka"));
        return chyba(QStringLiteral(" je složka, ne soubor."));
    }
    if (!info.isFile()) {
        if (!info.exists()) {
            logImportu(proLog + QStringLiteral(" neexistuje"));
            return chyba(QStringLiteral(" už neexistuje."));
        }
        logImportu(proLog + QStringLiteral(" není obyčejný soubor"));
        return chyba(QStringLiteral(" není obyčejný soubor (roura, zařízení nebo soket)."));
    }
    // Opened only to learn whether it can be read and to get the reason if not. The QFile belongs
    // to the if statement, so it is closed again before the sound check.
    if (QFile cteni(soubor); !cteni.open(QIODevice::ReadOnly)) {
        logImportu(
            proLog +
            QStringLiteral(" nejde otevřít: QFileDevice %1").arg(static_cast<int>(cteni.error())));
        return chyba(QStringLiteral(" nejde otevřít: ") + cteni.errorString());
    }
    // Three outcomes: empty when the file cannot be read as sound, false when it can but has no
    // audio track, true when the import may go on.
    const auto maZvuk = zpMaZvukovouStopu(soubor);
    if (!maZvuk) {
        logImportu(proLog +
                   QStringLiteral(" nejde přečíst jako zvuk, neznámý nebo poškozený formát"));
        return chyba(QStringLiteral(" nejde přečíst. Zkus ho převést na m4a, mp3 nebo wav."));
    }
    if (!*maZvuk) {
        logImportu(proLog + QStringLiteral(" neobsahuje zvukovou stopu"));
        return chyba(QStringLiteral(" neobsahuje zvuk."));
    }
    const auto delka = zpDelkaSouboru(soubor);
    QDateTime zacatek;
    // The start time comes from the first valid source: the given date, the file's creation, its
    // last change, the present. Not every file system records a creation time, so birthTime can be
    // invalid.
    if (datum && datum->isValid()) {
        zacatek = *datum;
    } else if (const QDateTime vznik = info.birthTime(); vznik.isValid()) {
        zacatek = vznik;
    } else if (const QDateTime zmena = info.lastModified(); zmena.isValid()) {
        zacatek = zmena;
    } else {
        zacatek = Hodiny::ted();
    }
    Seance seance;
    try {
        seance = Seance::nova(zdroj, std::nullopt, std::nullopt, zacatek);
    } catch (const SeanceChyba& e) {
        logImportu(QStringLiteral("kopie ") + proLog + QStringLiteral(" selhala: složka ") +
                   QString::fromUtf8(e.what()));
        return chyba(QStringLiteral(" se nepodařilo zkopírovat: ") + QString::fromUtf8(e.what()));
    }
    const QString kopie = nazevKopie(soubor);
    QFile zdrojovy(soubor);
    if (!zdrojovy.copy(QDir(seance.slozka()).filePath(kopie))) {
        logImportu(
            QStringLiteral("kopie ") + proLog +
            QStringLiteral(" selhala: QFileDevice %1").arg(static_cast<int>(zdrojovy.error())));
        // The folder was created just above for this import; without its removal a failed copy
        // would leave a session folder with no usable audio.
        QDir(seance.slozka()).removeRecursively();
        return chyba(QStringLiteral(" se nepodařilo zkopírovat: ") + zdrojovy.errorString());
    }
    seance.segmenty = {Segment{Stopa::mono, kopie, 0}};
    seance.vynutitProjekt = vynutit;
    // An unknown duration does not stop the import; the end just stays unset. With 90.5 s the end
    // is 90500 ms after the start.
    if (delka) {
        seance.konec = seance.zacatek.addMSecs(static_cast<qint64>(std::llround(*delka * 1000)));
    }
    seance.stav = StavSeance::ceka;
    // Saved before zarad, which is handed only the id, so the waiting state and the segment are on
    // disk by the time the session is queued.
    seance.uloz();
    logImportu(proLog + QStringLiteral(", seance ") + seance.id + QStringLiteral(", ") +
               (delka ? Format::delka(*delka) : QStringLiteral("délka neznámá")));
    zarad(seance.id);
    return {seance.id, {}};
}

std::optional<QString> Zpracovani::importuj(const QString& soubor, const QString& zdroj,
                                            const std::optional<QDateTime>& datum,
                                            const std::optional<QString>& projekt) {
    return importujSVysledkem(soubor, zdroj, datum, projekt).id;
}

}  // namespace kvelo
