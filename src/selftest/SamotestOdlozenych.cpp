/*
 * Checks how the store treats transcripts whose file is offloaded, meaning listed but not to be
 * read. Two real files are written to a test project and loaded once so that their headers reach
 * the cache, then two test hooks make the store believe that some files are offloaded and record
 * which downloads it asks for. The later loads and one save attempt build on that state, so the
 * steps in kontroly cannot be reordered. The public function clears the folder before and after,
 * and puts back the index and versions.
 */
#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Format.h"
#include "core/Samotest.h"
#include "nahrady/PuvodniSoubor.h"
#include "selftest/SamotestyJadra.h"
#include "store/HlavickyCache.h"
#include "store/OdlozeneSoubory.h"
#include "store/Sklad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvelo {

namespace {

const QString projekt = QStringLiteral("Test iCloud");
const QString znamy = QStringLiteral("Známý přepis.md");
const QString novy = QStringLiteral("2026-11-17 0915 Porada z telefonu.md");
const QString idZnameho = QStringLiteral("20261119-100000");
const QString idMistniho = QStringLiteral("20261119-110000");

// The file name comes from the title, so the title "Známý přepis" has to produce exactly the name
// in znamy, which the hook and the lookups match. The body carries the words "Tajný obsah"
// followed by the title; finding them in a loaded transcript proves that the file itself was read.
Prepis prepis(const QString& slozka, const QString& id, const QString& nazev) {
    Prepis p;
    p.id = id;
    p.nazev = nazev;
    p.projekt = projekt;
    p.datum = QDateTime::fromSecsSinceEpoch(1795000000, Qt::UTC);
    p.delka = 754;
    p.zdroj = QStringLiteral("mac");
    p.aplikace = QStringLiteral("Zoom");
    p.popis = QStringLiteral("Popis ") + nazev;
    p.mluvci = {QStringLiteral("Já"), QStringLiteral("Ostatní")};
    p.telo = QStringLiteral("**[00:00:01] Já:** Tajný obsah ") + nazev + u'.';
    p.url = slozka + u'/' + nazev + QStringLiteral(".md");
    return p;
}

void zapis(const QString& cesta, const QString& text) {
    try {
        zapisAtomicky(cesta, text.toUtf8());
    } catch (const ChybaZapisu&) {
        // A broken setup shows as failed checks.
    }
}

// What one load of the store lists of the test folder's project.
QList<Prepis> nacti() {
    QList<Prepis> vysledek;
    // Filtering by project keeps other transcripts in the library out of the counts that the
    // checks compare.
    for (Prepis& p : Sklad::nactiVse()) {
        if (p.projekt == projekt) {
            vysledek.append(std::move(p));
        }
    }
    return vysledek;
}

// Searches by file name and not by id, because a file the store has never read gets an id this
// suite cannot predict. The result is a copy, so it stays valid when the list passed in is a
// temporary.
std::optional<Prepis> podleSouboru(const QList<Prepis>& prepisy, const QString& soubor) {
    for (const Prepis& p : prepisy) {
        if (QFileInfo(p.url).fileName() == soubor) {
            return p;
        }
    }
    return std::nullopt;
}

QStringList jmena(const QStringList& cesty) {
    QStringList j;
    for (const QString& c : cesty) {
        j.append(QFileInfo(c).fileName());
    }
    return j;
}

// Unsets the store's two test seams when the suite ends, however it ends.
struct BezHaku {
    BezHaku() = default;
    BezHaku(const BezHaku&) = delete;
    BezHaku& operator=(const BezHaku&) = delete;
    ~BezHaku() {
        Sklad::nastavTestOdlozeny(nullptr);
        Sklad::nastavTestStazeni(nullptr);
    }
};

void kontroly(Kontroly& k, const QString& slozka, QStringList& stazeni) {
    const Prepis znamyPrepis = prepis(slozka, idZnameho, QStringLiteral("Známý přepis"));
    const Prepis mistni = prepis(slozka, idMistniho, QStringLiteral("Místní přepis"));
    zapis(znamyPrepis.url, znamyPrepis.markdown());
    zapis(mistni.url, mistni.markdown());

    // This load has to run before the hooks are set: it is the one chance for the header of the
    // known file to get into the cache while the file still counts as local.
    const QList<Prepis> prvni = nacti();
    k.over(prvni.size() == 2 &&
               std::none_of(prvni.begin(), prvni.end(), [](const Prepis& p) { return p.odlozeny; }),
           [&] {
               return QStringLiteral("místní soubory se čtou normálně (") +
                      QString::number(prvni.size()) + u')';
           });
    k.over(QFileInfo::exists(Sklad::souborHlavicek()),
           QStringLiteral("mezipaměť hlaviček se má uložit na disk"));

    Sklad::nastavTestStazeni([&](const QString& url) { stazeni.append(url); });
    // The name alone decides. The exact name covers the known file and the date prefix covers the
    // one written later, while "Místní přepis.md" matches neither and stays local.
    Sklad::nastavTestOdlozeny([](const QString& url) {
        const QString jmeno = QFileInfo(url).fileName();
        return jmeno == znamy || jmeno.startsWith(QStringLiteral("2026-11-17"));
    });
    // Nobody may read the evicted file now: any attempt to open it fails.
    QFile::setPermissions(znamyPrepis.url, QFileDevice::Permissions());
    const QList<Prepis> druhe = nacti();
    // The rights come back straight after the load, because further down the file is opened
    // directly and then loaded once more as a downloaded one.
    QFile::setPermissions(znamyPrepis.url, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const auto odlozeny = podleSouboru(druhe, znamy);

    k.over(druhe.size() == 2, [&] {
        return QStringLiteral("odložený soubor nesmí z knihovny zmizet (") +
               QString::number(druhe.size()) + u')';
    });
    // These values can only come from the cached header, since the file could not be opened during
    // the second load. The length 754 is the one prepis() sets.
    k.over(odlozeny && odlozeny->odlozeny && odlozeny->id == znamyPrepis.id &&
               odlozeny->nazev == znamyPrepis.nazev && odlozeny->delka == 754 &&
               odlozeny->popis == znamyPrepis.popis,
           [&] {
               return QStringLiteral("odložený přepis má hlavičku z mezipaměti: ") +
                      SamotestHodnota::volitelny(odlozeny ? std::optional(odlozeny->id)
                                                          : std::nullopt) +
                      u' ' +
                      SamotestHodnota::volitelny(odlozeny ? std::optional(odlozeny->nazev)
                                                          : std::nullopt);
           });
    // The placeholder names the sync service that keeps the file on Linux.
    k.over(odlozeny && !odlozeny->telo.contains(QStringLiteral("Tajný obsah")) &&
               odlozeny->telo.contains(QStringLiteral("synchronizační služba")),
           QStringLiteral("obsah odloženého souboru se nesmí číst"));
    // Listing a file with a cached header must not request a download. The list has to be empty
    // here, or the exact comparison after the save attempt would fail as well.
    k.over(stazeni.isEmpty(), [&] {
        return QStringLiteral("známý odložený soubor se sám nestahuje (") +
               QString::number(stazeni.size()) + u')';
    });
    const auto mistniZaznam = std::find_if(druhe.begin(), druhe.end(),
                                           [&](const Prepis& p) { return p.url == mistni.url; });
    k.over(mistniZaznam != druhe.end() && !mistniZaznam->odlozeny,
           QStringLiteral("místní soubor vedle odloženého zůstává čitelný"));

    // Without an entry there is nothing to try to save; the header check above has already
    // recorded that failure.
    if (odlozeny) {
        Prepis prejmenovany = *odlozeny;
        prejmenovany.nazev = QStringLiteral("Přejmenováno");
        // Stays false in three cases: the save succeeds, it throws a SkladChyba of another kind,
        // or it throws some other exception. Only a refusal with the kind odlozeny passes.
        bool odmitnuto = false;
        try {
            Sklad::uloz(prejmenovany);
        } catch (const SkladChyba& e) {
            odmitnuto = e.druh() == SkladChyba::Druh::odlozeny;
        } catch (const std::exception&) {
        }
        k.over(odmitnuto, QStringLiteral("uložení odloženého přepisu se musí odmítnout"));
        // The loaded copy holds the placeholder as its body, so a save that went through would
        // replace the real text. Reading the file directly, past the store, shows that the text is
        // still there.
        QFile f(znamyPrepis.url);
        k.over(
            f.open(QIODevice::ReadOnly) &&
                QString::fromUtf8(f.readAll()).contains(QStringLiteral("Tajný obsah Známý přepis")),
            QStringLiteral("obsah odloženého souboru zůstal nedotčený"));
        // The whole list is compared, so a second request for the same file fails the check just
        // as a missing one does.
        k.over(jmena(stazeni) == QStringList{znamy}, [&] {
            return QStringLiteral("pokus o uložení má požádat o stažení (") +
                   QString::number(stazeni.size()) + u')';
        });
    }

    // This file appears while the hooks are active and was never loaded before, so no header of it
    // can be cached. Title and date then have to come from its name: "2026-11-17 0915 Porada z
    // telefonu.md" gives "Porada z telefonu" and "2026-11-17 0915".
    zapis(slozka + u'/' + novy,
          QStringLiteral("---\nid: 20261117-091500\n---\n\n# Porada z telefonu\n"));
    const auto neznamy = podleSouboru(nacti(), novy);
    k.over(
        neznamy && neznamy->odlozeny && neznamy->nazev == QStringLiteral("Porada z telefonu") &&
            Prepis::platneId(neznamy->id),
        [&] {
            return QStringLiteral("neznámý odložený soubor: název z názvu souboru a platné id (") +
                   (neznamy ? neznamy->id : QStringLiteral("nil")) + QStringLiteral(", ") +
                   (neznamy ? neznamy->nazev : QStringLiteral("nil")) + u')';
        });
    k.over(neznamy && Format::souborDatum(neznamy->datum) == QStringLiteral("2026-11-17 0915"),
           QStringLiteral("neznámý odložený soubor: datum z názvu souboru"));
    // Tests for presence only, since the list already holds the known file from the refused save.
    k.over(jmena(stazeni).contains(novy),
           QStringLiteral("neznámý odložený soubor se má stáhnout sám"));

    // With this hook gone the known file counts as local again, and the next load must return its
    // real body in place of the placeholder.
    Sklad::nastavTestOdlozeny(nullptr);
    const auto stazeny = podleSouboru(nacti(), znamy);
    k.over(stazeny && !stazeny->odlozeny && stazeny->telo.contains(QStringLiteral("Tajný obsah")),
           QStringLiteral("stažený soubor se čte normálně"));
}

}  // namespace

QStringList samotestOdlozenych() {
    // The suite deletes and writes inside the library folder, so both variables must name a
    // separate place. If either is unset or empty, it returns a message, which reads as a failure
    // and not as a skipped test.
    if (qEnvironmentVariable("KVELO_KNIHOVNA").isEmpty() ||
        qEnvironmentVariable("KVELO_PODPORA").isEmpty()) {
        return {QStringLiteral("test potřebuje oddělenou knihovnu")};
    }
    const QString slozka = Cesty::prepisy() + u'/' + projekt;
    // Leftovers of an interrupted run would break the check that exactly two transcripts are
    // listed.
    QDir(slozka).removeRecursively();
    QDir().mkpath(slozka);
    // Only a save that is not refused as it should be would change these.
    const PuvodniSoubor index(Cesty::prepisy() + QStringLiteral("/INDEX.md"));
    const PuvodniVerze verze({idZnameho, idMistniho});

    Kontroly k;
    {
        // The download hook keeps a reference to this list. Declared before bezHaku, it is
        // destroyed after it, so the hooks are unset while the list still exists.
        QStringList stazeni;
        const BezHaku bezHaku;
        kontroly(k, slozka, stazeni);
    }
    QDir(slozka).removeRecursively();
    index.vrat();
    verze.vrat();
    // The header cache forgets the removed files.
    Sklad::nactiVse();
    return k.selhani();
}

}  // namespace kvelo
