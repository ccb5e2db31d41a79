/*
 * Checks that what goes into a support report keeps its diagnostic value and loses titles, folders
 * and people. Fixed sentences and store errors come first, then single log lines, then the
 * metadata of a recording, and finally the rotation of a real log file. The groups share the
 * invented names below, from which the titles and paths are put together, so a check can look for
 * one distinctive word in the cleaned text.
 */
#include "brand/Znacka.h"
#include "core/ChyboveHlasky.h"
#include "core/LogCisteni.h"
#include "core/LogRotace.h"
#include "core/ZamekSouboru.h"
#include "report/Hlaseni.h"
#include "report/HlaseniOdeslani.h"
#include "selftest/SamotestVlnyD3.h"
#include "selftest/VlnySoubory.h"
#include "store/SkladChyba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonValue>

// What a support report depends on: the sentences without a way back, store
// errors that keep titles out of the log, log lines and recording metadata
// cleaned of titles, folders and people, and the log's rotation under its
// lock.
namespace kvelo::VlnaD3 {

namespace {

// Words that occur nowhere else in the fixture.
const QString firma = QStringLiteral("ZORB");
const QString jmeno = QStringLiteral("vendula");
const QString druheJmeno = QStringLiteral("oto");
// Built from `firma`, as `domov` is from `jmeno` and `knihovna` from `domov`. Constants in one
// source file are initialised from top to bottom, so each has to stay below those it uses.
const QString t1 = QStringLiteral("Kryptonit smlouva s ") + firma;
const QString domov = QStringLiteral("/Users/") + jmeno;
const QString knihovna = domov + QStringLiteral("/Documents/Kvelo");

void bezCestyZpet(Kontroly& k) {
    const QString veta = ChyboveHlasky::prazdnyPrepis({}, false).veta;
    k.over(veta.contains(QStringLiteral("Zvuk už není uložený")) &&
               veta.contains(QStringLiteral("přepsat znovu nejde")),
           [&] {
               return QStringLiteral("prázdný přepis bez zvuku říká, proč nejde přepsat: ") + veta;
           });
    k.over(Hlaseni::vetaBezPosty().contains(Znacka::podpora()) &&
               Hlaseni::vetaBezPosty().contains(QStringLiteral("Ulož přílohu")),
           "hlášení má cestu i bez Mailu");

    using Druh = SkladChyba::Druh;
    const SkladChyba odlozeny(Druh::odlozeny, t1);
    // The title reaches the error in three shapes: bare, in quotes with an id behind it, and
    // inside a finished sentence. The wording without a title has to cope with each.
    const QStringList bezNazvu{
        odlozeny.bezNazvu(),
        SkladChyba(Druh::konflikt, QStringLiteral("„Kryptonit smlouva“ (20261118-143012)"))
            .bezNazvu(),
        SkladChyba(Druh::nenalezeno, QStringLiteral("„Kryptonit“ (x) už v knihovně není"))
            .bezNazvu(),
    };
    k.over(std::none_of(bezNazvu.cbegin(), bezNazvu.cend(),
                        [](const QString& t) { return t.contains(QStringLiteral("Kryptonit")); }),
           "věta chyby ukládání pro log a meta.json je bez názvu přepisu");
    // The counterpart of the check above: the text for the window keeps the title, so the user
    // knows which transcript is meant.
    k.over(odlozeny.popis().contains(QStringLiteral("Kryptonit")),
           "okno s chybou název ukazuje dál");
}

void cisteniLogu(Kontroly& k) {
    // Home and library are the same for each line, so a path outside both has to be recognised by
    // its own form.
    const auto ocisti = [](const QString& radek) {
        return LogCisteni::ocisti(radek, domov, knihovna, true);
    };
    // The quoted title has to give way to the marker while the id stays, since the id lets the
    // line be matched to a recording without naming it.
    const QString chyba =
        ocisti(QStringLiteral("2026-11-18 14:30:00 Zpracování 20261118-143012: CHYBA Zápis přepisu "
                              "selhal: Přepis „") +
               t1 + QStringLiteral("“ je v iCloudu a v tomhle Macu ještě není stažený."));
    k.over(!chyba.contains(QStringLiteral("Kryptonit")) && !chyba.contains(firma) &&
               chyba.contains(LogCisteni::nazevVynechan) &&
               chyba.contains(QStringLiteral("20261118-143012")),
           [&] { return QStringLiteral("starší řádek chyby s názvem přepisu: ") + chyba; });

    // Quotes in an error line are not enough to mark a title. This phrase names a macOS
    // permission, and without it the message would lose its meaning.
    const QString pojem =
        ocisti(QStringLiteral("2026-11-18 14:30:00 Zpracování 1: CHYBA Povol Kvelu „Nahrávání "
                              "systémového zvuku“ a zkus to znovu"));
    k.over(pojem.contains(QStringLiteral("„Nahrávání systémového zvuku“")),
           [&] { return QStringLiteral("pojem macOS v uvozovkách zůstává: ") + pojem; });

    // The disk lies outside the home and the library given to the cleaner, and its name contains a
    // space. A path cut at the first space would leave `firma` in the line.
    const QString disk = QStringLiteral("/Volumes/KLIENT ") + firma + QStringLiteral("/Přepisy");
    // The name occurs in the disk and in a subfolder, the title in the file name. The system's
    // reason after the colon has to survive, as it explains the failure.
    const QString soubor =
        ocisti(QStringLiteral("2026-11-18 14:30:01 Zápis selhal: ") + disk + u'/' + firma +
               QStringLiteral("/2026-11-18 1430 Kryptonit.md: Operation not permitted"));
    k.over(!soubor.contains(firma) && !soubor.contains(QStringLiteral("Kryptonit")) &&
               soubor.contains(QStringLiteral("‹soubor›")) &&
               soubor.contains(QStringLiteral("Operation not permitted")),
           [&] {
               return QStringLiteral("cesta k přepisu v dřívější knihovně na externím disku: ") +
                      soubor;
           });

    // Here the path ends in a folder, with no file name to recognise. The line has to end right
    // after the placeholder, so the subfolder "Přepisy" goes as well.
    const QString slozka =
        ocisti(QStringLiteral("2026-11-18 14:43:00 MCP: start, knihovna ") + disk);
    k.over(!slozka.contains(firma) && slozka.endsWith(QStringLiteral("knihovna ‹disk›")),
           [&] { return QStringLiteral("složka na externím disku: ") + slozka; });

    // The home folder of another user: neither `domov` nor `knihovna` matches it, yet the user
    // name, the folder and the title all have to go.
    const QString cizi =
        ocisti(QStringLiteral("2026-11-18 14:30:02 Sklad: čtu /Users/") + druheJmeno +
               QStringLiteral("/Schůzky/KLIENT/Tajná porada.md (12 kB)"));
    k.over(!cizi.contains(QStringLiteral("Tajná")) && !cizi.contains(QStringLiteral("KLIENT")) &&
               !cizi.contains(druheJmeno),
           [&] { return QStringLiteral("cesta k přepisu v cizí složce: ") + cizi; });

    // The device name is quoted like a title but stands in an ordinary line without an error,
    // where it is kept. The last check in hlaseni() makes sure that the attachment preview admits
    // this.
    const QString zarizeni = ocisti(QStringLiteral(
        "2026-11-18 14:30:03 Nahrávač: zvuk počítače běží („MacBook Pro – reproduktory“)"));
    k.over(zarizeni.contains(QStringLiteral("MacBook Pro – reproduktory")), [&] {
        return QStringLiteral(
                   "název zvukového zařízení v běžném řádku zůstává (náhled přílohy to říká): ") +
               zarizeni;
    });
}

// The cleaned "chyba" of a recording's meta.json that holds `text`; none
// when the metadata is refused or its "chyba" is not a text.
std::optional<QString> ocistenaChyba(const QString& text) {
    // The text is put into the JSON as it is, without escaping, so it must not contain a straight
    // quote or a backslash. The Czech quotes around titles do no harm.
    const QByteArray meta = QStringLiteral(R"({"id":"20261118-143012","stav":"chyba","chyba":"%1",)"
                                           R"("zacatek":"2026-11-18T13:30:12Z"})")
                                .arg(text)
                                .toUtf8();
    const auto ocistena = Hlaseni::ocistenaMeta(meta, domov, knihovna);
    // Refused metadata becomes an undefined value, so the single isString() test below covers both
    // a refusal and a "chyba" of another type.
    const QJsonValue chyba =
        ocistena ? ocistena->value(QStringLiteral("chyba")) : QJsonValue(QJsonValue::Undefined);
    return chyba.isString() ? std::optional(chyba.toString()) : std::nullopt;
}

// Requires the marker as well as the missing title: an error that was dropped or emptied does not
// pass, and neither does a missing value.
bool bezNazvu(const std::optional<QString>& chyba) {
    return chyba && !chyba->contains(QStringLiteral("Kryptonit")) &&
           chyba->contains(LogCisteni::nazevVynechan);
}

void hlaseni(Kontroly& k) {
    // The first error names the title beside words that mark a line with a
    // name anyway; the second quotes it and nothing else, so only the
    // scrubbing of every quoted title takes it out. One check: the first
    // error whose cleaned form still breaks the rule is the one reported.
    std::optional<QString> chyba;
    bool vsechnyBezNazvu = true;
    for (const QString& text :
         {QStringLiteral("Zápis přepisu selhal: Přepis „%1“ (20261118-143012) se mezitím "
                         "změnil jinde."),
          QStringLiteral("Nahrávku „%1“ nejde otevřít.")}) {
        chyba = ocistenaChyba(text.arg(t1));
        vsechnyBezNazvu = bezNazvu(chyba);
        if (!vsechnyBezNazvu) {
            // Stops with `chyba` still holding the failed text, which the message below prints.
            break;
        }
    }
    k.over(vsechnyBezNazvu, [&] {
        return QStringLiteral("chyba v meta.json jde do hlášení bez názvu: ") +
               SamotestHodnota::volitelny(chyba);
    });
    const QList<Hlaseni::PopisPrilohy>& prilohy = Hlaseni::popisPrilohy();
    // The size is tested first, because at() must not be called with an index outside the list.
    k.over(prilohy.size() >= 2 &&
               prilohy.at(0).popis.contains(QStringLiteral("zvukových zařízení")) &&
               prilohy.at(1).popis.contains(QStringLiteral("zvukových zařízení")),
           "náhled přílohy přiznává názvy zvukových zařízení");
}

void rotace(Kontroly& k, const QString& slozka) {
    QDir().mkpath(slozka + QStringLiteral("/rotace"));
    const QString log = slozka + QStringLiteral("/rotace/kvelo.log");
    // 2000 bytes against a limit of 1000, so the log has to be moved to the file numbered 1.
    VlnySoubory::zapis(log, QByteArray(2000, 'a'));
    k.over(LogRotace::otocPokudTreba(log, 1000) && QFileInfo::exists(LogRotace::soubor(log, 1)),
           "rotace pod zámkem otočí velký log");
    // A new log of 10 bytes is below the limit: the call has to return false and no file numbered
    // 2 may appear.
    VlnySoubory::zapis(log, QByteArray(10, 'b'));
    k.over(!LogRotace::otocPokudTreba(log, 1000) && !QFileInfo::exists(LogRotace::soubor(log, 2)),
           "malý log se neotáčí podruhé");
    // The leading dot hides the file on macOS. It is expected to exist after the rotation has
    // ended, so it stays in the folder beside the log.
    const QString zamek = ZamekSouboru::soubor(log);
    k.over(QFileInfo::exists(zamek) &&
               QFileInfo(zamek).fileName() == QStringLiteral(".kvelo.log.zamek"),
           "zámek rotace je skrytý soubor vedle logu");
    // The two files are the current log and the one numbered 1. The lock lies in the same folder
    // and has a similar name, so a loose name match would pick it up.
    const QStringList soubory = LogRotace::soubory(log);
    k.over(soubory.size() == 2 && !soubory.contains(zamek),
           "soubor zámku se mezi soubory logu nepočítá");
}

}  // namespace

// Just the rotation needs the folder; the other groups work on texts in memory.
void podpora(Kontroly& k, const QString& slozka) {
    bezCestyZpet(k);
    cisteniLogu(k);
    hlaseni(k);
    rotace(k, slozka);
}

}  // namespace kvelo::VlnaD3
