/*
 * Writes files into a mirror folder through Telefon, runs a pass with projdi and compares the
 * returned result with the library on disk. The steps share one Telefon, and with it the mirror,
 * the library and the records of earlier passes, so each works on what the previous ones left:
 * transcripts taken over first are later updated, renamed, edited and deleted. Only the last step
 * clears all three and starts anew. The announcement texts are checked apart from this, on results
 * made by hand.
 */
#include "core/Identita.h"
#include "selftest/SamotestVlnyD2.h"
#include "selftest/VlnaD2Telefon.h"
#include "selftest/VlnySoubory.h"
#include "store/VerzePrepisu.h"
#include "store/ZrcadloIPhone.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The phone takeover played pass by pass over a fake container: the first
// copy, no audio and no duplicates, files not downloaded or unreadable,
// conflict copies, renames on the phone, and what the user edited, moved or
// deleted here, which no later pass overwrites or brings back.
namespace kvelo::VlnaD2 {

namespace {

using VlnySoubory::vypis;

// File names and ids are independent: the note from the car has 1430 in its name and 160000 in its
// id. The passes recognise a transcript by its id, which lets a file change its name.
const QString schuzka = QStringLiteral("2026-11-18 1430 Schůzka s dodavatelem.md");
const QString vAute = QStringLiteral("2026-11-18 1430 Poznámka v autě.md");
const QString nestazeny = QStringLiteral("2026-11-18 1430 Nestažený.md");
// The name under which the transcript idVAute goes on after it is renamed on the phone.
const QString napad = QStringLiteral("2026-11-18 1600 Nápad na web.md");
const QString idSchuzky = QStringLiteral("20261118-143012");
const QString idVAute = QStringLiteral("20261118-160000");
const QString idNestazeneho = QStringLiteral("20261118-170000");
const QString idMistniho = QStringLiteral("20261119-090000");
const QString dobryDen = QStringLiteral("Dobrý den.");

// A file that cannot be opened gives nullopt and an empty one an empty array, so a comparison
// tells the two apart.
std::optional<QByteArray> bajty(const QString& cesta) {
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly) ? std::optional(f.readAll()) : std::nullopt;
}

// Returns a list and not the first match, so that duplicates of one id show in its size.
QList<Prepis> sId(const QList<Prepis>& prepisy, const QString& id) {
    QList<Prepis> vysledek;
    for (const Prepis& p : prepisy) {
        if (p.id == id) {
            vysledek.append(p);
        }
    }
    return vysledek;
}

// Writes the transcript's file where its url points.
void uloz(const Prepis& p) {
    VlnySoubory::zapis(p.url, p.markdown().toUtf8());
}

void slozkyKontejneru(Kontroly& k, const Telefon& t) {
    k.over(PrevzetiIPhone::zdroj(QStringLiteral("/x/iCloud~com~kvelo")) ==
               QStringLiteral("/x/iCloud~com~kvelo/Documents/iPhone"),
           "složka zrcadla v kontejneru");
    // A last folder called Documents is not enough: the plain user folder and the one under
    // com~apple~CloudDocs must both be refused, and only the app's own container accepted.
    k.over(PrevzetiIPhone::knihovnaJeKontejner(
               QStringLiteral("/Users/a/Library/Mobile Documents/iCloud~com~kvelo/Documents")) &&
               !PrevzetiIPhone::knihovnaJeKontejner(QStringLiteral("/Users/a/Documents")) &&
               !PrevzetiIPhone::knihovnaJeKontejner(QStringLiteral("/Users/a/Documents/Kvelo")) &&
               !PrevzetiIPhone::knihovnaJeKontejner(QStringLiteral(
                   "/Users/a/Library/Mobile Documents/com~apple~CloudDocs/Documents")),
           "knihovna v kontejneru se pozná z cesty");
    // Without an argument zdroj looks for the real container. Setting KVELO_TEST_ICLOUD leaves the
    // check out for a run where one may be found.
    if (qEnvironmentVariable("KVELO_TEST_ICLOUD").isEmpty()) {
        k.over(!PrevzetiIPhone::zdroj().has_value(),
               "bez iCloudu (a bez entitlementu) se zrcadlo nehledá");
    }
    // The folders made here stay for the steps that follow. The mirror lies inside the container
    // but outside the test library, so the two calls must differ.
    QDir().mkpath(t.zdroj);
    QDir().mkpath(t.knihovna);
    k.over(PrevzetiIPhone::jeVKnihovne(t.zdroj, t.kontejner) &&
               !PrevzetiIPhone::jeVKnihovne(t.zdroj, t.knihovna),
           "zrcadlo uvnitř knihovny");
}

void prvniKopie(Kontroly& k, Telefon& t) {
    // A pass over an empty mirror must equal a default result, before any file is written.
    const PrevzetiIPhone::Vysledek prazdny = t.projdi();
    k.over(prazdny == PrevzetiIPhone::Vysledek(), "prázdné zrcadlo: nic");

    const QString souborSchuzky =
        t.iphone(idSchuzky, QStringLiteral("Schůzka s dodavatelem"), dobryDen, {}, 1795000000);
    t.iphone(idVAute, QStringLiteral("Poznámka v autě"), dobryDen);
    // The recording shares its base name with the meeting's transcript, so only the extension
    // tells the pass to leave it out.
    VlnySoubory::zapis(t.zdroj + QStringLiteral("/2026-11-18 1430 Schůzka s dodavatelem.m4a"),
                       "zvuk");
    const PrevzetiIPhone::Vysledek prvni = t.projdi();
    k.over(prvni.nove == QStringList{idSchuzky, idVAute} && prvni.aktualizovane.isEmpty() &&
               prvni.chyby == 0,
           [&] { return QStringLiteral("první průchod převezme oba přepisy: ") + vypis(prvni); });
    const QString kopie = t.knihovna + QStringLiteral("/iPhone/") + schuzka;
    k.over(bajty(kopie) == bajty(souborSchuzky), "kopie v knihovně je bajt po bajtu stejná");

    const QList<Prepis> prevzate = t.vKnihovne();
    k.over(prevzate.size() == 2 &&
               std::all_of(prevzate.cbegin(), prevzate.cend(),
                           [](const Prepis& p) {
                               return p.zdroj == QStringLiteral("iphone") &&
                                      p.navic.contains(QStringLiteral("jazyk: cs"));
                           }),
           "přepisy z iPhonu čte i Mac (zdroj, jazyk)");
    k.over(!QFileInfo::exists(t.knihovna +
                              QStringLiteral("/iPhone/2026-11-18 1430 Schůzka s dodavatelem.m4a")),
           "zvuk se nepřebírá");
    // The pass runs before the library is counted, so the size would show a duplicate it had just
    // added.
    k.over(!t.projdi().zmenilo() && t.vKnihovne().size() == 2,
           "druhý průchod nic nepřidá (bez duplicit)");
}

void oznameni(Kontroly& k) {
    PrevzetiIPhone::Vysledek jeden;
    jeden.nove = {QStringLiteral("a")};
    PrevzetiIPhone::Vysledek tri;
    tri.nove = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    PrevzetiIPhone::Vysledek zmeneny;
    zmeneny.aktualizovane = {QStringLiteral("a")};
    const auto porada = [](const QString&) { return std::optional(QStringLiteral("Porada")); };
    const auto nic = [](const QString&) { return std::optional<QString>(); };
    // Keeps a missing announcement as nullopt, so that it cannot pass for one with an empty text.
    const auto text = [](const std::optional<PrevzetiIPhone::Oznameni>& o) {
        return o ? std::optional(o->text) : std::nullopt;
    };
    // The expected sentence holds non-breaking spaces after the one-letter prepositions; ordinary
    // spaces would not match. A result with updates alone gives no announcement.
    k.over(text(PrevzetiIPhone::oznameni(jeden, porada)) ==
                   QStringLiteral("„Porada“ je v\u00A0knihovně v\u00A0projektu iPhone.") &&
               text(PrevzetiIPhone::oznameni(tri, nic))
                   .value_or(QString())
                   .contains(QStringLiteral("přišly 3 přepisy")) &&
               !PrevzetiIPhone::oznameni(zmeneny, porada),
           "oznámení o přepisech z iPhonu");
}

void nestazene(Kontroly& k, Telefon& t) {
    t.iphone(idNestazeneho, QStringLiteral("Nestažený"), dobryDen);
    // The file exists in the mirror, but the test reports it as not downloaded until the set is
    // cleared below.
    t.odlozene.insert(nestazeny);
    // The second waiting file is only a hidden placeholder. The request must name the real file,
    // so the leading dot and the .icloud ending have to be removed.
    VlnySoubory::zapis(t.zdroj + QStringLiteral("/.2026-11-18 1500 Starý zástupný.md.icloud"),
                       "zastupny");
    // Three files that cannot be read as transcripts: an empty one, one without a header and one
    // whose header is never closed. They are counted in necitelne, apart from the two that wait.
    VlnySoubory::zapis(t.zdroj + QStringLiteral("/2026-11-18 1600 Prázdný.md"), {});
    VlnySoubory::zapis(t.zdroj + QStringLiteral("/Cizí poznámka.md"), "# Poznámka\nbez hlavičky\n");
    VlnySoubory::zapis(t.zdroj + QStringLiteral("/Useknutý.md"),
                       "---\nid: 20261118-180000\nnazev: Useknutý\n");
    const PrevzetiIPhone::Vysledek cekajici = t.projdi();
    k.over(cekajici.nove.isEmpty() && cekajici.stav.ceka == 2 && cekajici.stav.necitelne == 3 &&
               t.vKnihovne().size() == 2,
           [&] {
               return QStringLiteral("nestažené a nečitelné soubory se nepřebírají: ") +
                      vypis(cekajici);
           });
    const QSet<QString> vyzadane(t.vyzadane.cbegin(), t.vyzadane.cend());
    k.over(
        vyzadane == QSet<QString>{nestazeny, QStringLiteral("2026-11-18 1500 Starý zástupný.md")},
        [&] {
            return QStringLiteral("o nestažené soubory se požádá: ") +
                   SamotestHodnota::seznam(t.vyzadane);
        });

    // Once downloaded, the file is new although an earlier pass saw it, so waiting must not have
    // been recorded as taken over.
    t.odlozene.clear();
    const PrevzetiIPhone::Vysledek stazeny = t.projdi();
    k.over(stazeny.nove == QStringList{idNestazeneho} && t.vKnihovne().size() == 3,
           [&] { return QStringLiteral("po stažení se přepis převezme: ") + vypis(stazeny); });
}

void konfliktAPrejmenovani(Kontroly& k, Telefon& t) {
    // A second file with the meeting's id, as a conflict leaves it. Its last argument is 500
    // higher than that of the first copy, and its text is the one expected to win.
    const QString novejsi =
        t.iphone(idSchuzky, QStringLiteral("Schůzka s dodavatelem"),
                 QStringLiteral("Dobrý den, novější verze."),
                 QStringLiteral("2026-11-18 1430 Schůzka s dodavatelem 2.md"), 1795000500);
    t.konflikty = {vAute};
    // The sync service's own conflict flag reaches the reader only through
    // the test seam, which the production build ignores: there only the two
    // copies of one transcript count.
    const int oznaceneSluzbou = Identita::jeOstra() ? 0 : 1;
    const PrevzetiIPhone::Vysledek konflikt = t.projdi();
    // The two copies of the meeting count as one conflict, and the flagged note adds another where
    // the test seam works. The meeting is an update, not a new transcript.
    k.over(konflikt.nove.isEmpty() && konflikt.aktualizovane == QStringList{idSchuzky} &&
               konflikt.stav.konflikty == 1 + oznaceneSluzbou,
           [&] {
               return QStringLiteral("konfliktní kopie: jeden přepis, novější obsah: ") +
                      vypis(konflikt);
           });
    k.over(QFileInfo::exists(t.knihovna + QStringLiteral("/iPhone/") + schuzka),
           "konfliktní kopie v telefonu soubor na Macu nepřejmenuje");
    const QList<Prepis> schuzky = sId(t.vKnihovne(), idSchuzky);
    k.over(schuzky.size() == 1 && schuzky.first().telo.contains(QStringLiteral("novější verze")),
           "po konfliktu je v knihovně jeden přepis s novějším textem");
    k.over(!VerzePrepisu::seznam(idSchuzky).isEmpty(),
           "přepsaná kopie má předchozí verzi v historii");
    // The history is kept by id in its own folder, so it has to be removed here. Deleting the
    // newer copy then leaves the phone with the older text.
    QDir(VerzePrepisu::slozka(idSchuzky)).removeRecursively();
    QFile::remove(novejsi);
    t.konflikty.clear();
    QFile::remove(t.zdroj + QLatin1Char('/') + vAute);

    // With the old file gone and the same id written under another name, the pass sees a rename
    // rather than a new transcript.
    t.iphone(idVAute, QStringLiteral("Nápad na web"), dobryDen, napad);
    const PrevzetiIPhone::Vysledek prejmenovany = t.projdi();
    // The list is searched and not compared whole, because the meeting is updated in the same
    // pass. Three transcripts in the library show that no second copy stayed behind.
    k.over(prejmenovany.aktualizovane.contains(idVAute) && prejmenovany.nove.isEmpty() &&
               QFileInfo::exists(t.knihovna + QStringLiteral("/iPhone/") + napad) &&
               !QFileInfo::exists(t.knihovna + QStringLiteral("/iPhone/") + vAute) &&
               t.vKnihovne().size() == 3,
           [&] {
               return QStringLiteral("přejmenování v telefonu přejmenuje nedotčenou kopii: ") +
                      vypis(prejmenovany);
           });
    // The same pass took the meeting's untouched copy back to the older text
    // the phone holds again, and kept a version of it too.
    QDir(VerzePrepisu::slozka(idVAute)).removeRecursively();
    QDir(VerzePrepisu::slozka(idSchuzky)).removeRecursively();
    QDir().mkpath(t.knihovna + QStringLiteral("/KLIENT"));
}

void upravyNaMacu(Kontroly& k, Telefon& t) {
    const QList<Prepis> nestazene = sId(t.vKnihovne(), idNestazeneho);
    if (!nestazene.isEmpty()) {
        Prepis p = nestazene.first();
        // The old file has to go while p.url still points to it. Left in place, it would be a
        // second copy with the same id.
        QFile::remove(p.url);
        p.nazev = QStringLiteral("Upravený na Macu");
        p.projekt = QStringLiteral("KLIENT");
        p.url = t.knihovna + QStringLiteral("/KLIENT/Upravený na Macu.md");
        uloz(p);
    }
    // The phone changes its text too, so both sides now differ from what was taken over, and the
    // edit made here must win.
    t.iphone(idNestazeneho, QStringLiteral("Nestažený"), QStringLiteral("Telefon přepsal znovu."));
    const PrevzetiIPhone::Vysledek upraveny = t.projdi();
    QStringList nazvy;
    for (const Prepis& p : sId(t.vKnihovne(), idNestazeneho)) {
        nazvy.append(p.nazev);
    }
    k.over(!upraveny.zmenilo() && nazvy == QStringList{QStringLiteral("Upravený na Macu")}, [&] {
        return QStringLiteral("upravenou a přesunutou kopii telefon nepřepíše: ") + vypis(upraveny);
    });
    k.over(!t.projdi().zmenilo(), "a nezkouší to při každém průchodu znovu");

    // The phone still holds the meeting, but its id is recorded as taken over, so the missing copy
    // counts as deleted by the user and not as new.
    QFile::remove(t.knihovna + QStringLiteral("/iPhone/") + schuzka);
    const PrevzetiIPhone::Vysledek smazany = t.projdi();
    k.over(!smazany.zmenilo() && sId(t.vKnihovne(), idSchuzky).isEmpty(), [&] {
        return QStringLiteral("přepis smazaný na Macu se z telefonu nevrací: ") + vypis(smazany);
    });
    t.iphone(idSchuzky, QStringLiteral("Schůzka s dodavatelem"),
             QStringLiteral("Telefon ho změnil."), {}, 1795000000);
    k.over(!t.projdi().zmenilo() && sId(t.vKnihovne(), idSchuzky).isEmpty(),
           "ani když se v telefonu změní");
}

void ciziPrepisy(Kontroly& k, Telefon& t) {
    Prepis mistni;
    mistni.id = idMistniho;
    mistni.nazev = QStringLiteral("Už tu je");
    mistni.projekt = QStringLiteral("KLIENT");
    mistni.datum = datum();
    mistni.delka = 10;
    mistni.zdroj = QStringLiteral("mac");
    mistni.telo = QStringLiteral("**[00:00:01] Já:** Místní.");
    mistni.url = t.knihovna + QStringLiteral("/KLIENT/Už tu je.md");
    // This transcript did not come through a takeover. It only shares its id with the file the
    // phone writes next, and the library's own one must stay the single one.
    uloz(mistni);
    t.iphone(idMistniho, QStringLiteral("Už tu je z telefonu"), dobryDen);
    const PrevzetiIPhone::Vysledek znamy = t.projdi();
    k.over(!znamy.zmenilo() && sId(t.vKnihovne(), idMistniho).size() == 1, [&] {
        return QStringLiteral("id, které knihovna už má, se nekopíruje: ") + vypis(znamy);
    });
    t.iphone(idMistniho, QStringLiteral("Už tu je z telefonu"), QStringLiteral("Změna."));
    // The pass runs first and the file is read after it, so an overwritten text would show here.
    k.over(!t.projdi().zmenilo() && QString::fromUtf8(bajty(mistni.url).value_or(QByteArray()))
                                        .contains(QStringLiteral("Místní.")),
           "a cizí přepis se nepřepisuje");

    // The file removed is the renamed note, so its id is the one looked up in the library.
    QFile::remove(t.zdroj + QLatin1Char('/') + napad);
    k.over(!t.projdi().zmenilo() && !sId(t.vKnihovne(), idVAute).isEmpty(),
           "smazání v telefonu kopii na Macu nemaže");
}

void kolize(Kontroly& k, Telefon& t) {
    // Without the records and the library nothing counts as taken over any more, so the next file
    // is new and meets only the name collision.
    QFile::remove(t.zaznamy);
    QDir(t.knihovna).removeRecursively();
    QDir().mkpath(t.knihovna + QStringLiteral("/iPhone"));
    const QString cizi = t.knihovna + QStringLiteral("/iPhone/Kolize.md");
    VlnySoubory::zapis(cizi, QStringLiteral("cizí soubor").toUtf8());
    const QDir telefon(t.zdroj);
    // Hidden is needed for the placeholder from the earlier step, whose name begins with a dot.
    // Left in the mirror, the old files would be taken over again in this pass.
    for (const QString& jmeno :
         telefon.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile::remove(telefon.filePath(jmeno));
    }
    t.iphone(QStringLiteral("20261120-100000"), QStringLiteral("Kolize"), dobryDen,
             QStringLiteral("Kolize.md"));
    const PrevzetiIPhone::Vysledek vysledek = t.projdi();
    // The foreign file has no id to match, so the name alone collides. It must keep its bytes, and
    // the transcript goes next to it as Kolize 2.md.
    k.over(vysledek.nove == QStringList{QStringLiteral("20261120-100000")} &&
               bajty(cizi) == QStringLiteral("cizí soubor").toUtf8() &&
               QFileInfo::exists(t.knihovna + QStringLiteral("/iPhone/Kolize 2.md")),
           [&] {
               return QStringLiteral("existující soubor stejného jména se nepřepíše: ") +
                      vypis(vysledek);
           });
}

}  // namespace

// The order is fixed: the first step makes the folders, the middle ones build on earlier copies
// and records, and kolize comes last because it wipes them.
void prevzeti(Kontroly& k, Telefon& t) {
    slozkyKontejneru(k, t);
    prvniKopie(k, t);
    oznameni(k);
    nestazene(k, t);
    konfliktAPrejmenovani(k, t);
    upravyNaMacu(k, t);
    ciziPrepisy(k, t);
    kolize(k, t);
}

}  // namespace kvelo::VlnaD2
