/*
 * Takes one test transcript through its life in the real store and checks which earlier versions
 * are kept. It is saved, renamed, edited, moved, processed again and restored, and after the main
 * steps the list of versions is compared with the expected reasons. The steps build on each other:
 * each works on the transcript returned by the last successful save, and the clean-up by age comes
 * late because it deletes the versions the earlier checks read. Files are removed before the run
 * and after it, even when the run stops early.
 */
#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Hodiny.h"
#include "core/Samotest.h"
#include "selftest/SpolehlivostSekce.h"
#include "store/Index.h"
#include "store/Prepis.h"
#include "store/Sklad.h"
#include "store/SkladChyba.h"
#include "store/SkladNazvy.h"
#include "store/VerzePrepisu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <optional>

namespace kvelo {

namespace {

using VerzePrepisu::Duvod;

// The clean-up and the counting find the test transcript by this id, so no other transcript may
// use it.
const QString idVerzi = QStringLiteral("20200102-030405-verze");
// Both folders are deleted with everything in them, so these names must not match a project that
// holds anything else.
const QString projektPrvni = QStringLiteral("Samotest verzí");
const QString projektDruhy = QStringLiteral("Samotest verzí 2");
const QString teloPuvodni =
    QStringLiteral("**[00:00:01] Já:** První verze textu.\n\n**[00:00:05] Ostatní:** Odpověď.");

// Removes the transcript, its versions and its two project folders.
void uklid() {
    QDir(VerzePrepisu::slozka(idVerzi)).removeRecursively();
    // Found by id and not by path, because the transcript may have been renamed or moved by the
    // time a run stops.
    for (const Prepis& p : Sklad::nactiVse()) {
        if (p.id == idVerzi) {
            QFile::remove(p.url);
        }
    }
    QDir(Cesty::prepisy() + u'/' + projektPrvni).removeRecursively();
    QDir(Cesty::prepisy() + u'/' + projektDruhy).removeRecursively();
}

Prepis vzor() {
    Prepis p;
    p.id = idVerzi;
    p.nazev = QStringLiteral("Původní název");
    p.projekt = projektPrvni;
    // 2020-01-02 03:04:05 UTC, the same moment that the id spells out.
    p.datum = QDateTime::fromSecsSinceEpoch(1'577'934'245, QTimeZone::utc());
    p.delka = 60;
    p.zdroj = QStringLiteral("mac");
    p.mluvci = {QStringLiteral("Já"), QStringLiteral("Ostatní")};
    p.telo = teloPuvodni;
    p.url = Cesty::prepisy() + u'/' + projektPrvni + QStringLiteral("/novy.md");
    return p;
}

QStringList duvody(const QList<VerzePrepisu::Zaznam>& verze) {
    QStringList texty;
    for (const VerzePrepisu::Zaznam& v : verze) {
        texty.append(VerzePrepisu::surovaHodnota(v.duvod));
    }
    return texty;
}

// Counts over the whole library, so a rename or move that left the old file behind would show as
// 2.
int pocetSId() {
    int pocet = 0;
    for (const Prepis& p : Sklad::nactiVse()) {
        pocet += p.id == idVerzi ? 1 : 0;
    }
    return pocet;
}

// Saves and makes the result the current transcript; a failed save leaves
// it as it was and reports the text.
void uloz(Kontroly& k, Prepis& c, const QString& priChybe,
          std::optional<Duvod> duvod = std::nullopt) {
    try {
        c = Sklad::uloz(c, duvod);
    } catch (const std::exception&) {
        k.pridej(priChybe);
    }
}

// A version holds the state before the change it is named after. The one marked with the project
// change therefore has the new title and the added sentence, but still the first project and none
// of the later replaced text.
void obnoveni(Kontroly& k, Prepis& c, const QList<VerzePrepisu::Zaznam>& verze) {
    const auto z = std::find_if(verze.begin(), verze.end(),
                                [](const auto& v) { return v.duvod == Duvod::projekt; });
    if (z == verze.end()) {
        k.pridej(QStringLiteral("verze: chybí verze před přesunem"));
        return;
    }
    Prepis r;
    try {
        r = VerzePrepisu::obnov(*z, idVerzi);
    } catch (const std::exception&) {
        k.pridej(QStringLiteral("verze: obnovení selhalo"));
        return;
    }
    k.over(r.projekt == projektPrvni && r.nazev == QStringLiteral("Nový název") &&
               r.telo.contains(QStringLiteral("Dopsaná věta")) &&
               !r.telo.contains(QStringLiteral("Úplně jiný")),
           QStringLiteral("verze: obnovený přepis ") + r.projekt + QStringLiteral(" / ") + r.nazev);
    k.over(QFile::exists(r.url) && pocetSId() == 1,
           QStringLiteral("verze: po obnovení má být jeden soubor"));
    // The caller goes on with the restored transcript, whose path and text the remaining checks
    // use. After a failure it keeps the one it had.
    c = r;
}

void uschovaniAUklid(Kontroly& k, const Prepis& c) {
    // One moment serves all the calls below, so ages do not depend on how long the section takes.
    const QDateTime ted = Hodiny::ted();
    const std::optional<QString> verze =
        VerzePrepisu::uschovej(idVerzi, c.url, std::nullopt, Duvod::smazani, ted);
    k.over(verze.has_value(), QStringLiteral("verze: uschování před smazáním"));
    // A version is a transcript's text: readable by the user alone.
    struct stat info {};
    // The mask covers the special bits as well as the permissions, so the mode must be exactly
    // 0600. The order of the conditions keeps an empty result from being dereferenced.
    k.over(verze && ::stat(QFile::encodeName(*verze).constData(), &info) == 0 &&
               (info.st_mode & 07777) == 0600,
           QStringLiteral("verze: uschovaná verze je čitelná jen pro uživatele"));
    k.over(!VerzePrepisu::uschovej(idVerzi, c.url, std::nullopt, Duvod::smazani, ted),
           QStringLiteral("verze: stejný obsah se neuschovává dvakrát"));

    // The file is written just now and only its name says 2020, so the clean-up has to take the
    // age from the name and not from the file's time.
    const QString stara =
        VerzePrepisu::slozka(idVerzi) + QStringLiteral("/20200101-000000-000-text.md");
    // A failed write needs no report of its own: the list would then not shrink by one, and the
    // check below would fail.
    try {
        zapisAtomicky(stara, QStringLiteral("stará verze").toUtf8());
    } catch (const std::exception&) {
    }
    const qsizetype n = VerzePrepisu::seznam(idVerzi).size();
    // The clean-up has to run before the file and the list are looked at, and && guarantees that
    // order. Its count is only a lower bound, since it may also remove old versions of other
    // transcripts.
    k.over(VerzePrepisu::uklid(ted) >= 1 && !QFile::exists(stara) &&
               VerzePrepisu::seznam(idVerzi).size() == n - 1,
           QStringLiteral("verze: úklid má smazat jen verze starší než 30 dní"));
    // 2 678 400 s is 31 days, so the n - 1 versions that survived the first pass are now past the
    // limit.
    k.over(VerzePrepisu::uklid(ted.addSecs(2'678'400)) >= n - 1 &&
               !QFileInfo::exists(VerzePrepisu::slozka(idVerzi)),
           QStringLiteral("verze: po 30 dnech mají zmizet všechny verze i prázdná složka"));
    // An id becomes part of a folder path, so one with a slash or a parent step must be refused
    // for writing and give an empty list for reading.
    k.over(!VerzePrepisu::uschovej(QStringLiteral("../x"), c.url, std::nullopt, Duvod::jine, ted) &&
               VerzePrepisu::seznam(QStringLiteral("a/b")).isEmpty(),
           QStringLiteral("verze: neplatné id"));
}

// Expects the restored transcript, whose paragraph by "Ostatní" is renamed here. The text that was
// replaced by restoring has no such paragraph. The body changes along with the list of speakers,
// yet the reason must be the speakers and not the text.
void duvodyZmen(Kontroly& k, const Prepis& c) {
    Prepis novy = c;
    QList<Odstavec> odstavce = c.odstavce();
    for (Odstavec& o : odstavce) {
        if (o.mluvci == QStringLiteral("Ostatní")) {
            o.mluvci = QStringLiteral("Jana");
        }
    }
    novy.telo = telo(odstavce);
    novy.mluvci = {QStringLiteral("Já"), QStringLiteral("Jana")};
    k.over(VerzePrepisu::duvod(c, novy) == Duvod::mluvci,
           QStringLiteral("verze: přejmenování mluvčího"));
    k.over(VerzePrepisu::duvod(c, c) == Duvod::jine, QStringLiteral("verze: beze změny obsahu"));

    // The project may come only from the header between the two --- lines. The first sample has a
    // second `projekt:` line in its body, which must not win, and the second sample has one
    // nowhere but in the body, which must give nothing.
    const QString vHlavicce =
        QStringLiteral("---\nid: x\nprojekt: \"MODRÁ PLACHTA\"\n---\n\nprojekt: jiný");
    const QString vTele = QStringLiteral("---\nid: x\n---\nprojekt: v těle");
    k.over(VerzePrepisu::projekt(vHlavicce) == QStringLiteral("MODRÁ PLACHTA") &&
               !VerzePrepisu::projekt(vTele),
           QStringLiteral("verze: projekt z hlavičky verze"));
}

// May return early, so removing the files is left to the caller.
void verzeBezUklidu(Kontroly& k) {
    k.over(
        !Sklad::jeVKnihovne(VerzePrepisu::koren() + QStringLiteral("/x.md"), Cesty::prepisy()),
        QStringLiteral("verze: složka verzí nesmí ležet v knihovně (duplicity v hledání a MCP)"));
    // Leftovers of an interrupted run would make the first save look like a change and upset the
    // counts of versions.
    uklid();
    Prepis c;
    try {
        c = Sklad::uloz(vzor());
    } catch (const std::exception&) {
        k.pridej(QStringLiteral("verze: testovací přepis nejde uložit"));
        return;
    }
    k.over(VerzePrepisu::seznam(idVerzi).isEmpty(),
           QStringLiteral("verze: první uložení žádnou verzi nevytváří"));
    try {
        Sklad::uloz(c);
    } catch (const std::exception&) {
    }
    k.over(VerzePrepisu::seznam(idVerzi).isEmpty(),
           QStringLiteral("verze: uložení beze změny nemá vytvořit verzi"));

    c.nazev = QStringLiteral("Nový název");
    uloz(k, c, QStringLiteral("verze: přejmenování selhalo"));
    QList<VerzePrepisu::Zaznam> verze = VerzePrepisu::seznam(idVerzi);
    k.over(verze.size() == 1 && verze.first().duvod == Duvod::nazev, [&] {
        QStringList jmena;
        for (const auto& v : verze) {
            jmena.append(QFileInfo(v.url).fileName());
        }
        return QStringLiteral("verze: přejmenování má uschovat předchozí verzi: ") +
               SamotestHodnota::seznam(jmena);
    });
    // The list may be empty if the check above failed, so the first version is read only when
    // there is one.
    const auto puvodni = verze.isEmpty() ? std::nullopt : VerzePrepisu::nacti(verze.first(), c.url);
    k.over(puvodni && puvodni->nazev == QStringLiteral("Původní název"),
           QStringLiteral("verze: uschovaná verze má původní název"));

    // Three saves with one change each, so that every version can be told by its reason. The first
    // two leave the reason to be worked out from the change. The last names it, because a new body
    // alone would pass for an ordinary edit of the text.
    c.telo = teloPuvodni + QStringLiteral("\n\n**[00:00:09] Já:** Dopsaná věta.");
    uloz(k, c, QStringLiteral("verze: úprava textu selhala"));
    c.projekt = projektDruhy;
    uloz(k, c, QStringLiteral("verze: přesun selhal"));
    c.telo = QStringLiteral("**[00:00:01] Já:** Úplně jiný přepis.");
    uloz(k, c, QStringLiteral("verze: nový přepis selhal"), Duvod::zpracovani);

    verze = VerzePrepisu::seznam(idVerzi);
    // Newest first, the reverse of the order of the saves; the rename from above is therefore
    // last.
    k.over(duvody(verze) == QStringList{QStringLiteral("zpracovani"), QStringLiteral("projekt"),
                                        QStringLiteral("text"), QStringLiteral("nazev")},
           [&] {
               return QStringLiteral("verze: důvody od nejnovější ") +
                      SamotestHodnota::seznam(duvody(verze));
           });
    k.over(pocetSId() == 1, QStringLiteral("verze: v knihovně má být pořád jeden soubor přepisu"));

    obnoveni(k, c, verze);
    verze = VerzePrepisu::seznam(idVerzi);
    // Restoring must itself keep what it overwrites: the four versions become five, and the newest
    // holds the text that was just replaced.
    const auto nahrazeny = verze.size() == 5 && verze.first().duvod == Duvod::obnova
                               ? VerzePrepisu::nacti(verze.first(), c.url)
                               : std::nullopt;
    k.over(nahrazeny && nahrazeny->telo.contains(QStringLiteral("Úplně jiný")), [&] {
        return QStringLiteral("verze: stav před obnovením má zůstat mezi verzemi: ") +
               SamotestHodnota::seznam(duvody(verze));
    });

    // Comes after the checks of the list because it ends by deleting all the versions. The check
    // that follows it compares transcripts in memory and needs none of them.
    uschovaniAUklid(k, c);
    duvodyZmen(k, c);
}

}  // namespace

void samotestVerzi(Kontroly& k) {
    verzeBezUklidu(k);
    uklid();
    // The index is rebuilt last, once the test transcript is gone, so that it does not list a file
    // that no longer exists.
    Sklad::generujIndex();
}

}  // namespace kvelo
