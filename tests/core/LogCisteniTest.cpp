/*
 * Checks the scrubbing of log text, which replaces meeting titles, paths and home folders with
 * markers. The first tests pass single lines to LogCisteni::ocisti with a fixed home and library.
 * The fixture tests write log files into a folder and read them through ocistenyLog, which joins
 * the rotated and live files, scrubs their lines and keeps to a byte budget. Many expected results
 * depend on which rule wins when several match the same path.
 */
#include "core/LogCisteni.h"

#include "TestovaciDomov.h"
#include "TestovaciSoubory.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

const QString domov = QStringLiteral("/home/jan");
// The library lies inside the home, so its rule has to win: a path below it must become the
// library marker, not "~/Dokumenty/Kvelo" with the project name still readable.
const QString knihovna = QStringLiteral("/home/jan/Dokumenty/Kvelo");

// Fixes the home and the library for the table below and leaves the last argument of
// LogCisteni::ocisti at its default.
QString ocisti(const QString& text) {
    return LogCisteni::ocisti(text, domov, knihovna);
}

// Names may contain spaces, so a path does not end at the first one but at a closing quotation
// mark, a bracket, a comma or colon followed by a space, or the ".md" ending. In "Přesun
// /home/jan/Dokumenty/Kvelo/A B, hotovo" the marker therefore swallows "A B" and stops before the
// comma. The more telling marker wins: a Markdown file on a removable disk becomes ‹soubor›, not
// ‹disk›, but one in the library becomes ‹knihovna›.
TEST(LogCisteni, ScrubsWhatNamesMeetingsAndPeople) {
    const struct {
        // Names the rule in the failure trace; it is not passed to the scrubber.
        const char* pravidlo;
        QString vstup;
        QString vystup;
    } pripady[] = {
        {"old line loses its content", QStringLiteral("Projekt smazán: Tajná porada"),
         QStringLiteral("Projekt smazán: (obsah vynechán)")},
        {"old line loses a path without a marker",
         QStringLiteral("Zpracování 20261118-143000: hotovo za 12 s → /Volumes/X/Porada.md"),
         QStringLiteral("Zpracování 20261118-143000: hotovo za 12 s (obsah vynechán)")},
        {"today's bracketed line stays, later patterns untried",
         QStringLiteral("Projekt smazán: [název 6 znaků] Import: x"),
         QStringLiteral("Projekt smazán: [název 6 znaků] Import: x")},
        {"transcript file in the library keeps the reason",
         QStringLiteral("Zápis /home/jan/Dokumenty/Kvelo/Práce/2026-11-18 1430 Porada.md selhal: "
                        "Disk je plný"),
         QStringLiteral("Zápis ‹knihovna› selhal: Disk je plný")},
        {"library folder ends at a quotation mark",
         QStringLiteral("Složka „/home/jan/Dokumenty/Kvelo/Tajný projekt“ chybí"),
         QStringLiteral("Složka „‹knihovna›“ chybí")},
        {"library folder ends at a comma and a space",
         QStringLiteral("Přesun /home/jan/Dokumenty/Kvelo/A B, hotovo"),
         QStringLiteral("Přesun ‹knihovna›, hotovo")},
        {"library folder ends at a colon at the end",
         QStringLiteral("Chybí /home/jan/Dokumenty/Kvelo/Porada:"),
         QStringLiteral("Chybí ‹knihovna›:")},
        {"macOS volume", QStringLiteral("Kopie selhala: /Volumes/Záloha/Porada s klientem"),
         QStringLiteral("Kopie selhala: ‹disk›")},
        {"Linux removable media", QStringLiteral("Kopie selhala: /run/media/jan/USB/Porada s Evou"),
         QStringLiteral("Kopie selhala: ‹disk›")},
        {"Linux media mount", QStringLiteral("Kopie /media/jan/USB/Porada: chyba"),
         QStringLiteral("Kopie ‹disk›: chyba")},
        {"Linux mnt up to a bracket", QStringLiteral("(cíl /mnt/data/Porada s Evou)"),
         QStringLiteral("(cíl ‹disk›)")},
        {"Markdown file in another macOS home",
         QStringLiteral("/Users/eva/Desktop/Porada s Evou.md je otevřený"),
         QStringLiteral("‹soubor› je otevřený")},
        {"Markdown file in another Linux home",
         QStringLiteral("/home/eva/Plocha/Porada s Evou.md je otevřený"),
         QStringLiteral("‹soubor› je otevřený")},
        {"Markdown file in root's home", QStringLiteral("/root/Porada.md chybí"),
         QStringLiteral("‹soubor› chybí")},
        {"Markdown file on removable media", QStringLiteral("Import /media/jan/USB/Porada.md: ok"),
         QStringLiteral("Import ‹soubor›: ok")},
        {"Markdown file outside the library and the homes",
         QStringLiteral("Zápis /srv/stara-knihovna/Porada/2026-12-01 Porada s Janou Novákovou.md "
                        "selhal: Disk je plný"),
         QStringLiteral("Zápis ‹soubor› selhal: Disk je plný")},
        {"Markdown file in a temporary folder", QStringLiteral("Čtu /tmp/Porada s Evou.md"),
         QStringLiteral("Čtu ‹soubor›")},
        {"iCloud container with spaces in names",
         QStringLiteral("Stahuji /Users/jan/Library/Mobile Documents/iCloud~com~kvelo/Documents/"
                        "Práce/Porada s Novákem.md a ještě něco) konec"),
         QStringLiteral("Stahuji ‹iCloud›) konec")},
        {"quoted title in an error line",
         QStringLiteral("CHYBA při uložení „Porada s Novákem“ a „Kvelo“ a „Plán“"),
         QStringLiteral("CHYBA při uložení (název vynechán) a „Kvelo“ a (název vynechán)")},
        {"quoted title without a trigger word stays", QStringLiteral("Uloženo „Porada“"),
         QStringLiteral("Uloženo „Porada“")},
        {"permission name stays",
         QStringLiteral("CHYBA: chybí oprávnění „Nahrávání systémového zvuku“"),
         QStringLiteral("CHYBA: chybí oprávnění „Nahrávání systémového zvuku“")},
        {"own home becomes ~", QStringLiteral("Log v /home/jan/.local/state/kvelo"),
         QStringLiteral("Log v ~/.local/state/kvelo")},
        {"another Linux home becomes ~", QStringLiteral("Čtu /home/eva/projekty"),
         QStringLiteral("Čtu ~/projekty")},
        {"another macOS home becomes ~", QStringLiteral("Čtu /Users/eva/projekty"),
         QStringLiteral("Čtu ~/projekty")},
        {"root's home becomes ~", QStringLiteral("Čtu /root/.config a /rootfs"),
         QStringLiteral("Čtu ~/.config a /rootfs")},
        {"nothing private", QStringLiteral("Detekce: Zoom skončil"),
         QStringLiteral("Detekce: Zoom skončil")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.pravidlo);
        EXPECT_EQ(ocisti(p.vstup), p.vystup);
    }
}

// Odd library settings must neither loop forever nor eat unrelated text.
TEST(LogCisteni, TerminatesForARelativeOrShortLibraryPath) {
    // The marker "‹knihovna›" contains "na"; replacing must not find it again.
    EXPECT_EQ(LogCisteni::ocisti(QStringLiteral("Složka na disku"), domov, QStringLiteral("na")),
              QStringLiteral("Složka ‹knihovna›"));
    // "ovna" occurs in the marker but not in the input, so nothing may change.
    EXPECT_EQ(LogCisteni::ocisti(QStringLiteral("a/b"), domov, QStringLiteral("ovna")),
              QStringLiteral("a/b"));
    // Every absolute path begins with "/", so a library set to just that is not replaced at all.
    EXPECT_EQ(LogCisteni::ocisti(QStringLiteral("x/y"), domov, QStringLiteral("/")),
              QStringLiteral("x/y"));
}

// With no library and the last argument false, the quoted title after CHYBA and the Markdown path
// on the removable disk both stay; only the other user's home is shortened to "~".
TEST(LogCisteni, WithoutTheICloudRulesOnlyHomesAreScrubbed) {
    EXPECT_EQ(LogCisteni::ocisti(QStringLiteral("CHYBA „A“ /media/u/x.md /home/eva/y"), domov,
                                 std::nullopt, false),
              QStringLiteral("CHYBA „A“ /media/u/x.md ~/y"));
}

// Gives each test a folder for its log files; the live file and its numbered predecessors lie side
// by side there, as ocistenyLog expects.
class OcistenyLog : public ::testing::Test {
protected:
    void zapis(const QString& nazev, const QByteArray& obsah) {
        test::zapisSoubor(slozka + QLatin1Char('/') + nazev, obsah);
    }
    QString live() const { return slozka + QStringLiteral("/kvelo.log"); }

    const QString slozka = test::TestovaciDomov::aktualni().novaSlozka(QStringLiteral("log"));
};

TEST_F(OcistenyLog, RunsFromOlderToNewerWithoutEmptyLines) {
    // The older file is numbered 1 and must come out first. Its line in the old form loses its
    // content just as it would in a single text.
    zapis(QStringLiteral("kvelo.1.log"), "starý\n\nProjekt smazán: Tajné\n");
    zapis(QStringLiteral("kvelo.log"), "nový /home/jan/x\n\n");
    // The budget is far above the size of both files, so neither is shortened.
    EXPECT_EQ(LogCisteni::ocistenyLog(live(), 400000, domov),
              QStringLiteral("starý\nProjekt smazán: (obsah vynechán)\nnový ~/x\n"));
}

// The live file is served first and here uses up the whole budget, so nothing of the older file
// may appear.
TEST_F(OcistenyLog, BudgetTakesOnlyTheEndOfTheLiveFileFromItsFirstWholeLine) {
    zapis(QStringLiteral("kvelo.1.log"), "nikdy\n");
    zapis(QStringLiteral("kvelo.log"), "první řádek\ndruhý\ntřetí\n");
    // The last 10 bytes begin inside "druhý": only "třetí" is whole.
    EXPECT_EQ(LogCisteni::ocistenyLog(live(), 10, domov), QStringLiteral("třetí\n"));
}

TEST_F(OcistenyLog, DamagedOrMissingLogGivesTextNotFailure) {
    // With no log file at all the result is a lone line break, not an error.
    EXPECT_EQ(LogCisteni::ocistenyLog(live(), 400000, domov), QStringLiteral("\n"));
    // Holds bytes that are invalid in UTF-8 and, after the line break, the first byte of a
    // character whose second one is missing.
    zapis(QStringLiteral("kvelo.log"), QByteArray("ok\xff\xfe\n\xc4", 7));
    const QString text = LogCisteni::ocistenyLog(live(), 400000, domov);
    // Only the readable start and the final line break are checked; what stands in for the bad
    // bytes is left open.
    EXPECT_TRUE(text.startsWith(QStringLiteral("ok")));
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n')));
}

}  // namespace
}  // namespace kvelo
