/*
 * Gathers a problem report into a folder: a summary, a cleaned log, technical data on selected
 * recordings and recent crash notes, with a zip beside it when an archiver is supplied. sestav
 * drives the whole: it vets and clears the target, then has each part produced as text and written
 * through one lambda that also records it in the returned Balicek. Recordings' metadata passes
 * through lists of permitted keys, and log and crash text through LogCisteni. The names a package
 * writes are also the names by which an earlier package is recognised, so writing and removal
 * depend on the same constants. Failures to write or to accept the target surface as ChybaHlaseni.
 */
#include "report/Hlaseni.h"

#include "brand/Znacka.h"
#include "core/AtomickyZapis.h"
#include "core/Cesty.h"
#include "core/Format.h"
#include "core/JsonZapis.h"
#include "core/Log.h"
#include "core/LogCisteni.h"
#include "core/SouborZvenku.h"
#include "core/Unicode.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <sys/stat.h>

#include <algorithm>
#include <utility>

namespace kvelo::Hlaseni {

namespace {

// These names serve twice: sestav writes them and jeMistoBalicku recognises them. After a rename,
// a folder holding a package with the earlier name counts as foreign, and building over it is
// refused.
const QString souborSouhrnu = QStringLiteral("souhrn.txt");
const QString souborLogu = QStringLiteral("kvelo.log");
const QString souborNahravek = QStringLiteral("nahravky.json");
const QString slozkaPaduVBalicku = QStringLiteral("pady");
// Must stay slozkaPaduVBalicku plus a slash: the one names the folder to create, the other
// prefixes the files in it.
const QString soucastPaduVBalicku = QStringLiteral("pady/");

void zapisSoubor(const QString& cesta, const QByteArray& obsah) {
    try {
        // Mode 0600 lets the owner alone read and write the file, since a report describes the
        // user's computer.
        zapisAtomicky(cesta, obsah, 0600);
    } catch (const ChybaZapisu& e) {
        // Translated so that a caller of sestav meets the same exception type for a failed write
        // as for a refused target.
        throw ChybaHlaseni(e.what());
    }
}

void vytvorSlozku(const QString& cesta) {
    // mkpath also creates missing parents and succeeds when the folder already exists, so this is
    // no test that the folder is new.
    if (!QDir().mkpath(cesta)) {
        throw ChybaHlaseni(QStringLiteral("Složku %1 nejde vytvořit").arg(cesta).toStdString());
    }
}

// A regular file that no other name links to.
bool jedinyNazev(const QString& cesta) {
    struct stat st {};
    // lstat looks at the name itself, so a symbolic link fails S_ISREG instead of being judged by
    // its target. A hard link is a regular file, and the link count above 1 gives it away. A file
    // that vanished makes lstat fail and counts as unfit.
    return ::lstat(QFile::encodeName(cesta).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_nlink == 1;
}

// A crash note of the process by its file name.
bool jeNazevPadu(const QString& nazev, const QString& proces) {
    static const QSet<QString> pripony = {QStringLiteral("ips"), QStringLiteral("crash"),
                                          QStringLiteral("hang")};
    // The start of the name is compared with case, the suffix without: for the process "abc",
    // "abc-1.IPS" passes, while "Abc-1.ips" and "abc-1.txt" do not.
    return nazev.startsWith(proces) && pripony.contains(QFileInfo(nazev).suffix().toLower());
}

[[noreturn]] void neniHlaseni(const QString& cesta) {
    throw ChybaHlaseni(
        QStringLiteral("%1 už existuje a\u00A0není to hlášení, nic v\u00A0něm nepřepisuji")
            .arg(cesta)
            .toStdString());
}

// A package folder is removed and written again: the folder the process runs
// in, or one that holds it ("." or ".."), would leave the shell that started
// the report in a deleted folder, and a user's folder removed.
void odmitniAktualniSlozku(const QString& slozka) {
    // The canonical path is empty when nothing exists there; such a folder cannot hold the current
    // one, so there is nothing to refuse.
    const QString skutecna = QFileInfo(slozka).canonicalFilePath();
    if (skutecna.isEmpty()) {
        return;
    }
    // As the system gives it: links resolved.
    const QString aktualni = QDir::currentPath();
    // The root needs its own comparison, because "/" with a slash added gives "//", which no
    // current path starts with. The added slash keeps siblings apart: for "/a/b", the current
    // folder "/a/b/c" is refused, but "/a/bc" is not.
    if (aktualni == skutecna || skutecna == QStringLiteral("/") ||
        aktualni.startsWith(skutecna + u'/')) {
        throw ChybaHlaseni(
            QStringLiteral("%1 je aktuální složka nebo ji obsahuje, hlášení do ní nezapisuji")
                .arg(slozka)
                .toStdString());
    }
}

// The zip beside the package folder.
QString zipBalicku(const QString& slozka) {
    // Expects a path from slozkaBalicku: with a trailing slash fileName() would be empty. The
    // suffix is added to the full name, so "/a/b.c" gives "/a/b.c.zip".
    const QFileInfo info(slozka);
    return info.absolutePath() + u'/' + info.fileName() + QStringLiteral(".zip");
}

// Whether everything in the folder, at every depth, is what a package
// writes there. A link, a device or a pipe is never a package's.
bool jeStaryBalicek(const QString& slozka) {
    const QFileInfo info(slozka);
    // isDir() follows links, so a link to a folder has to be ruled out separately.
    if (!info.isDir() || info.isSymLink()) {
        return false;
    }
    const QDir koren(slozka);
    // Hidden and System bring in dot files, pipes and dangling links; without them such entries
    // would go unnoticed here and still be deleted with the folder. Links to folders are listed
    // but not entered. An empty folder yields no entry and therefore passes as replaceable.
    QDirIterator it(slozka, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo polozka = it.fileInfo();
        const bool jeSlozka = polozka.isDir() && !polozka.isSymLink();
        // isFile() follows links as well, hence the link test first. Paths are judged relative to
        // the package root, such as "pady" or "pady/x.ips".
        if (polozka.isSymLink() || !(jeSlozka || polozka.isFile()) ||
            !jeMistoBalicku(koren.relativeFilePath(polozka.filePath()), jeSlozka)) {
            return false;
        }
    }
    return true;
}

// A package replaces only an earlier package: a folder named by mistake
// (the home folder, a folder of documents, one that merely holds a folder
// named as the package's), a file at its place, or a zip beside it that is
// not the package's, is never removed, and the build fails instead.
void odstranStaryBalicek(const QString& slozka) {
    const QFileInfo info(slozka);
    const QFileInfo zip(zipBalicku(slozka));
    // exists() is false for a dangling link, so isSymLink() is asked too. Both the zip and the
    // folder are judged before anything is removed, so a refusal leaves the two as they were. An
    // accepted zip stays for now; sestav removes it just before archiving.
    if ((zip.exists() || zip.isSymLink()) &&
        (zip.isSymLink() || !zip.isFile() || !jeArchivBalicku(zip.filePath(), info.fileName()))) {
        neniHlaseni(zip.filePath());
    }
    // Again a dangling link counts as something present, and goes on to be refused by
    // jeStaryBalicek.
    if (!info.exists() && !info.isSymLink()) {
        return;
    }
    if (!jeStaryBalicek(slozka)) {
        neniHlaseni(slozka);
    }
    QDir(slozka).removeRecursively();
}

bool jeNeprazdnyText(const QJsonObject& o, const QString& klic) {
    // A missing key gives an undefined value, which is not a string, so absent, null and empty all
    // answer false.
    const QJsonValue v = o.value(klic);
    return v.isString() && !v.toString().isEmpty();
}

// Every entry of a recording's folder, hidden ones included, by name.
QJsonArray souboryNahravky(const QString& slozka) {
    QDir dir(slozka);
    // Sorted below by plain QString comparison instead of by QDir, so the order does not depend on
    // the locale. System includes dangling links, for which exists() is false and the size is
    // given as 0.
    QStringList serazene = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(serazene.begin(), serazene.end());
    QJsonArray soubory;
    for (const QString& nazev : serazene) {
        const QFileInfo info(dir.filePath(nazev));
        soubory.append(QJsonObject{
            {QStringLiteral("soubor"), nazev},
            {QStringLiteral("velikost"), info.exists() ? info.size() : qint64(0)},
        });
    }
    return soubory;
}

// Works in two passes over the folders: the first parses every readable meta.json to choose
// recordings by vyberSeanci, the second cleans and lists the chosen ones. Recordings whose
// metadata cannot be opened or parsed are left out without failing the report. A missing or empty
// folder gives an empty array.
QByteArray nahravkyJson(const QString& slozkaNahravek, const std::optional<QString>& knihovna,
                        const QString& domov, const QDateTime& ted) {
    QDir dir(slozkaNahravek);
    const QStringList vypis =
        dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    QList<Seance> precteno;
    for (const QString& nazev : vypis) {
        QFile f(dir.filePath(nazev) + QStringLiteral("/meta.json"));
        if (!f.open(QIODevice::ReadOnly)) {
            continue;
        }
        if (auto s = Seance::zBajtu(f.readAll())) {
            precteno.append(std::move(*s));
        }
    }
    QSet<QString> vybrane;
    for (const Seance& s : vyberSeanci(precteno, pocetNahravek, ted)) {
        vybrane.insert(s.id);
    }

    QList<std::pair<QDateTime, QJsonObject>> objekty;
    for (const QString& nazev : vypis) {
        // The chosen ids are matched against folder names, so a recording is included only if its
        // folder is named by its id.
        if (!vybrane.contains(nazev)) {
            continue;
        }
        // Read again because ocistenaMeta filters the raw JSON, not the parsed Seance. The file
        // may have gone or changed since the first pass, hence the same checks once more.
        QFile f(dir.filePath(nazev) + QStringLiteral("/meta.json"));
        if (!f.open(QIODevice::ReadOnly)) {
            continue;
        }
        auto objekt = ocistenaMeta(f.readAll(), domov, knihovna);
        if (!objekt) {
            continue;
        }
        // Added after the cleaning, as "soubory" is not a permitted key and would be dropped by
        // it.
        objekt->insert(QStringLiteral("soubory"), souboryNahravky(dir.filePath(nazev)));
        const auto zacatek = Format::zIso(objekt->value(QStringLiteral("zacatek")).toString());
        objekty.append({zacatek.value_or(QDateTime()), std::move(*objekt)});
    }
    // An invalid time (no start) sorts as the most distant past.
    std::stable_sort(objekty.begin(), objekty.end(), [](const auto& a, const auto& b) {
        // Two invalid times must compare as equal for the ordering to be consistent. With starts
        // 10:00, none and 12:00 the result is 12:00, 10:00, none; equal ones keep the folder
        // order.
        if (!a.first.isValid() || !b.first.isValid()) {
            return a.first.isValid() && !b.first.isValid();
        }
        return a.first > b.first;
    });
    QJsonArray pole;
    for (const auto& [cas, objekt] : std::as_const(objekty)) {
        pole.append(objekt);
    }
    return Json::zapis(pole);
}

}  // namespace

// These descriptions are used both in popisPrilohy and in the finished package's item list. They
// state what a part contains, so a change to souhrn, the cleaning or the permitted keys calls for
// a look at the matching text.
QString popisSouhrnu() {
    return QStringLiteral(
        "tvůj popis, verze aplikace a\u00A0systému, model počítače, názvy zvukových zařízení "
        "(třeba „Sluchátka Jany“), stav modelu a\u00A0povolení");
}

QString popisLogu() {
    return QStringLiteral(
        "záznam o\u00A0běhu aplikace bez názvů schůzek, textu přepisů a\u00A0cest k\u00A0souborům, "
        "s\u00A0názvy "
        "zvukových zařízení");
}

QString popisNahravek() {
    return QStringLiteral(
        "technické údaje posledních nahrávek (časy, délky, stav, chyba) bez názvů a\u00A0cest");
}

QString popisPadu() {
    return QStringLiteral("záznam o\u00A0pádu aplikace");
}

// Describes the crash notes once as a folder, whereas sestav lists them file by file with
// popisPadu.
const QList<PopisPrilohy>& popisPrilohy() {
    static const QList<PopisPrilohy> popisy = {
        {souborSouhrnu, popisSouhrnu()},
        {souborLogu, popisLogu()},
        {souborNahravek, popisNahravek()},
        {slozkaPaduVBalicku,
         QStringLiteral(
             "záznamy o\u00A0pádech aplikace z\u00A0posledních 14\u00A0dní, pokud nějaké jsou")},
    };
    return popisy;
}

// A permit list, not a block list: a field newly added to meta.json stays out of reports until its
// key is entered here. Apart from "uctenka", "chyba" and "krok", the value is copied whole with
// whatever is nested in it, so a key belongs here only if its entire value may leave the computer.
const QSet<QString>& povoleneKlice() {
    static const QSet<QString> klice = {
        QStringLiteral("id"),          QStringLiteral("zacatek"),  QStringLiteral("konec"),
        QStringLiteral("zdroj"),       QStringLiteral("aplikace"), QStringLiteral("bundleID"),
        QStringLiteral("segmenty"),    QStringLiteral("stav"),     QStringLiteral("chyba"),
        QStringLiteral("chybaDruh"),   QStringLiteral("postup"),   QStringLiteral("krok"),
        QStringLiteral("zpracovatDo"), QStringLiteral("zkusebni"), QStringLiteral("sluzba"),
        QStringLiteral("jazyk"),       QStringLiteral("uctenka"),
    };
    return klice;
}

// The second level of the same filter, applied to the keys inside "uctenka"; their values are
// copied unchanged.
const QSet<QString>& povoleneKliceUctenky() {
    static const QSet<QString> klice = {
        QStringLiteral("delka"),          QStringLiteral("zvukJa"),
        QStringLiteral("zvukOstatni"),    QStringLiteral("tichoOstatniOd"),
        QStringLiteral("tichoOstatniDo"), QStringLiteral("slov"),
        QStringLiteral("nezpracovano"),   QStringLiteral("osobni"),
        QStringLiteral("problemy"),
    };
    return klice;
}

// Narrows the range from both ends over spaces and tabs alone. For a tab, a space, "a@b" and a
// space, zacatek stops at 2 and konec at 5, leaving three characters. An input of blanks makes the
// two meet and gives an empty string, which souhrn shows as not given.
QString orizniAdresu(const QString& email) {
    qsizetype zacatek = 0;
    qsizetype konec = email.size();
    const auto mezera = [](QChar z) { return z == u' ' || z == u'\t'; };
    while (zacatek < konec && mezera(email[zacatek])) {
        ++zacatek;
    }
    while (konec > zacatek && mezera(email[konec - 1])) {
        --konec;
    }
    return email.mid(zacatek, konec - zacatek);
}

// Joins the lines with newlines and ends with one. Empty description, address and device list get
// a placeholder, so a reader can tell "nothing given" from a lost line. The description is trimmed
// at its ends but otherwise kept as typed, including its own line breaks.
QString souhrn(const QString& popis, const QString& email, const Udaje& udaje,
               const QDateTime& ted) {
    const QString popisText = popis.trimmed();
    const QString adresa = orizniAdresu(email);
    QStringList radky = {
        QStringLiteral("Hlášení problému: ") + Znacka::nazev() + QStringLiteral(" pro Linux"),
        QStringLiteral("Odesláno: ") + Format::iso(ted),
        QString(),
        QStringLiteral("Popis:"),
        popisText.isEmpty() ? QStringLiteral("(bez popisu)") : popisText,
        QString(),
        QStringLiteral("E-mail pro odpověď: ") +
            (adresa.isEmpty() ? QStringLiteral("(neuveden)") : adresa),
        QString(),
        QStringLiteral("Verze: ") + udaje.verze + QStringLiteral(" (") + udaje.build +
            QStringLiteral("), ") + udaje.balicek,
        QStringLiteral("Systém: ") + udaje.system,
        QStringLiteral("Počítač: ") + udaje.modelPocitace,
        QStringLiteral("Volné místo: ") + udaje.volnoGB,
        QStringLiteral("Model pro přepis: ") + udaje.stavModelu,
        QStringLiteral("Součást pro přepis: ") + udaje.prepisovac,
        QStringLiteral("Povolení: ") + udaje.povoleni,
        QStringLiteral("Jazyk přepisu: ") + udaje.jazykPrepisu,
        QStringLiteral("Zvuková zařízení:"),
    };
    if (udaje.zarizeni.isEmpty()) {
        radky.append(QStringLiteral("  (žádná)"));
    }
    for (const QString& zarizeni : udaje.zarizeni) {
        radky.append(QStringLiteral("  ") + zarizeni);
    }
    return radky.join(u'\n') + u'\n';
}

// Builds a new object from permitted keys instead of deleting from the original, so an unknown key
// is left out by default. Broken JSON, or a top level that is not an object, gives no result.
std::optional<QJsonObject> ocistenaMeta(const QByteArray& data, const QString& domov,
                                        const std::optional<QString>& knihovna) {
    QJsonParseError chyba;
    const QJsonDocument dokument = QJsonDocument::fromJson(data, &chyba);
    if (chyba.error != QJsonParseError::NoError || !dokument.isObject()) {
        return std::nullopt;
    }
    const QJsonObject puvodni = dokument.object();
    QJsonObject vysledek;
    for (auto it = puvodni.begin(); it != puvodni.end(); ++it) {
        const QString& klic = it.key();
        if (!povoleneKlice().contains(klic)) {
            continue;
        }
        const QJsonValue hodnota = it.value();
        if (klic == QLatin1String("uctenka")) {
            // A value of another type could not be filtered by key, so it is dropped.
            if (!hodnota.isObject()) {
                continue;
            }
            QJsonObject uctenka;
            const QJsonObject cela = hodnota.toObject();
            for (auto u = cela.begin(); u != cela.end(); ++u) {
                if (povoleneKliceUctenky().contains(u.key())) {
                    uctenka.insert(u.key(), u.value());
                }
            }
            vysledek.insert(klic, uctenka);
        } else if (klic == QLatin1String("chyba") || klic == QLatin1String("krok")) {
            // Free text may quote names and paths and has to be scrubbed; a value that is not a
            // string cannot be, so it is left out.
            if (!hodnota.isString()) {
                continue;
            }
            vysledek.insert(klic, LogCisteni::bezNazvuVUvozovkach(LogCisteni::ocisti(
                                      hodnota.toString(), domov, knihovna, true)));
        } else {
            vysledek.insert(klic, hodnota);
        }
    }
    // Taken from the original object, because the source keys are not permitted ones. The report
    // learns whether a title, transcript or preset project exists, not what it is.
    vysledek.insert(QStringLiteral("maNazevSchuzky"),
                    jeNeprazdnyText(puvodni, QStringLiteral("nazevSchuzky")));
    vysledek.insert(QStringLiteral("maPrepis"),
                    jeNeprazdnyText(puvodni, QStringLiteral("prepisCesta")));
    vysledek.insert(QStringLiteral("projektZvolenPredem"),
                    jeNeprazdnyText(puvodni, QStringLiteral("vynutitProjekt")));
    return vysledek;
}

// Takes the newest `pocet` recordings and adds failed ones younger than stariSekund, so the result
// may exceed `pocet`. With pocet 2 and starts on days 5, 4, 3 and 2, where 4 and 3 failed
// recently, the list becomes 5, 4, 4, 3 and ends as 5, 4, 3. A negative count leaves the recent
// failures alone.
QList<Seance> vyberSeanci(QList<Seance> seance, int pocet, const QDateTime& ted) {
    std::stable_sort(seance.begin(), seance.end(),
                     [](const Seance& a, const Seance& b) { return a.zacatek > b.zacatek; });
    QList<Seance> vybrane = seance.mid(0, std::max(pocet, 0));
    for (const Seance& s : std::as_const(seance)) {
        if (s.stav == StavSeance::chyba && s.zacatek.secsTo(ted) < stariSekund) {
            vybrane.append(s);
        }
    }
    QSet<QString> videne;
    QList<Seance> bezDuplicit;
    for (Seance& s : vybrane) {
        if (!videne.contains(s.id)) {
            // The id is noted before the recording is moved from; the other order would read a
            // moved-out string.
            videne.insert(s.id);
            bezDuplicit.append(std::move(s));
        }
    }
    return bezDuplicit;
}

// Decides by relative path whether a package could have written the entry. Crash notes lie
// directly in their folder, so "pady/x/y.ips" is refused, as is a plain file called "pady". The
// name prefix must be the one sestav passes to padove, or a package would not recognise its own
// notes.
bool jeMistoBalicku(const QString& cesta, bool slozka) {
    if (slozka) {
        return cesta == slozkaPaduVBalicku;
    }
    if (cesta.startsWith(soucastPaduVBalicku)) {
        const QString nazev = cesta.mid(soucastPaduVBalicku.size());
        return !nazev.contains(u'/') && jeNazevPadu(nazev, Znacka::nazev());
    }
    return cesta == souborSouhrnu || cesta == souborLogu || cesta == souborNahravek;
}

// Returns paths of at most `max` notes, newest first; a missing folder gives an empty list. A note
// aged exactly stariSekund is already too old, while one dated in the future has a negative age
// and is kept.
QStringList padove(const QString& slozka, const QString& proces, int max, const QDateTime& ted) {
    QList<QFileInfo> vzate;
    // Regular files with no other name only: a link, symbolic or hard, could
    // lead anywhere, to an AI client's key as well.
    for (const QFileInfo& info :
         QDir(slozka).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QDateTime zmena = info.lastModified();
        if (jeNazevPadu(info.fileName(), proces) && jedinyNazev(info.filePath()) &&
            zmena.isValid() && zmena.secsTo(ted) < stariSekund) {
            vzate.append(info);
        }
    }
    std::stable_sort(vzate.begin(), vzate.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() > b.lastModified();
    });
    QStringList cesty;
    for (const QFileInfo& info : vzate.mid(0, std::max(max, 0))) {
        cesty.append(info.filePath());
    }
    return cesty;
}

QString slozkaPadu() {
    return Cesty::pady();
}

// The name carries local time to the second, so two calls within the same second give the same
// folder.
QString pracovniSlozka() {
    return Cesty::podpora() + QStringLiteral("/hlaseni/kvelo-hlaseni-") +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// Takes the time once, so that the summary's date and the age limits for recordings and crash
// notes refer to the same moment. The archiver is not assigned here; sestav makes no zip when it
// is empty.
Zdroje Zdroje::vychozi() {
    Zdroje z;
    z.udaje = Udaje::aktualni();
    z.log = Cesty::logSoubor();
    z.nahravky = Cesty::nahravky();
    z.pady = slozkaPadu();
    z.knihovna = Cesty::prepisy();
    z.domov = Cesty::home();
    z.ted = QDateTime::currentDateTime();
    return z;
}

// Works on the text of the path: the folder need not exist and links are not resolved. From "/a",
// both "y/" and "x/../y" become "/a/y".
QString slozkaBalicku(const QString& cesta) {
    return QDir::cleanPath(QFileInfo(cesta).absoluteFilePath());
}

Balicek sestav(const QString& cil, const QString& popis, const QString& email,
               const Zdroje& zdroje) {
    // "DIR/", as a shell completes it, is the folder DIR: its zip lies beside
    // it, not inside it as ".zip".
    const QString slozka = slozkaBalicku(cil);
    // The order matters: the current folder is refused before anything is removed, and the old
    // package is gone before the new folder is made, so no stale file mixes with new ones. A
    // failure after the removal does not bring the old package back.
    odmitniAktualniSlozku(slozka);
    odstranStaryBalicek(slozka);
    vytvorSlozku(slozka);
    const QDir dir(slozka);
    Balicek balicek{slozka, std::nullopt, {}, {}};
    const auto zapis = [&](const QString& soubor, const QString& popisSouboru,
                           const QByteArray& obsah) {
        // Written first and listed second, so a failed write throws before the item is recorded.
        // The size is that of the bytes written, after conversion to UTF-8.
        zapisSoubor(dir.filePath(soubor), obsah);
        balicek.polozky.append({soubor, popisSouboru, obsah.size()});
    };

    balicek.souhrn = souhrn(popis, email, zdroje.udaje, zdroje.ted);
    zapis(souborSouhrnu, popisSouhrnu(), balicek.souhrn.toUtf8());

    logVyprazdni();
    zapis(souborLogu, popisLogu(),
          LogCisteni::ocistenyLog(zdroje.log, limitLogu, zdroje.domov, zdroje.knihovna).toUtf8());

    zapis(souborNahravek, popisNahravek(),
          nahravkyJson(zdroje.nahravky, zdroje.knihovna, zdroje.domov, zdroje.ted));

    const QStringList pady = padove(zdroje.pady, Znacka::nazev(), maxPadu, zdroje.ted);
    // Without notes the package has no such folder at all.
    if (!pady.isEmpty()) {
        vytvorSlozku(dir.filePath(slozkaPaduVBalicku));
    }
    for (const QString& cesta : pady) {
        // A link put in the note's place since it was listed is not
        // followed either.
        const SouborZvenku::Vysledek precteny = SouborZvenku::cti(
            cesta, velikostPaduOd - 1, QStringLiteral("Hlášení"), SouborZvenku::Odkaz::odmitnout);
        // An unreadable note is skipped and the report goes on, unlike a failed write, which ends
        // it.
        if (!precteny.data) {
            continue;
        }
        // Scrubbed by the same rules as the log and the recordings'
        // metadata: a path in a crash note names meetings as well.
        const QString text =
            LogCisteni::ocisti(Unicode::zUtf8(*precteny.data), zdroje.domov, zdroje.knihovna);
        // All notes come from one folder, so their bare file names cannot collide here.
        zapis(soucastPaduVBalicku + QFileInfo(cesta).fileName(), popisPadu(), text.toUtf8());
    }

    const QString zip = zipBalicku(slozka);
    // The earlier zip goes first, so that the existence test below is not met by a leftover.
    QFile::remove(zip);
    // The zip is optional: with no archiver, a reported failure or no file produced, balicek.zip
    // stays absent and the folder is still returned as the result.
    if (zdroje.archivator && zdroje.archivator(slozka, zip) && QFileInfo::exists(zip)) {
        balicek.zip = zip;
    }
    return balicek;
}

}  // namespace kvelo::Hlaseni
