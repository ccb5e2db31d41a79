/*
 * Checks how earlier versions of a transcript are kept, named, listed, cleaned up and restored,
 * using real files. Most tests write a file, have its bytes kept under a name made of time and
 * reason, and read the result back through seznam, newest first. The restore tests save through
 * Sklad instead, which leaves a version behind when it overwrites a transcript with changed
 * content. Where names or ages matter, the time is passed in, so the expected values are exact.
 */
#include "store/VerzePrepisu.h"

#include "store/Sklad.h"

#include "SkladNaDisku.h"

namespace kvelo {
namespace {

using test::u;
using Duvod = VerzePrepisu::Duvod;

class VerzePrepisuTest : public test::SkladNaDisku {
protected:
    void SetUp() override {
        // This override replaces the base's SetUp, which therefore has to be called by hand.
        SkladNaDisku::SetUp();
        // Versions are stored per id, so a fresh id lets each test start with an empty list
        // although all tests share one root folder.
        id_ = jedinecneId();
        soubor_ = vKnihovne(u("soubor.md"));
    }

    // Stores `obsah` as the current file and keeps it as a version.
    std::optional<QString> uschovej(const QByteArray& obsah, const QDateTime& ted,
                                    const std::optional<QString>& novy = std::nullopt) {
        // The file is written first because uschovej takes the old content from disk. `novy` is
        // the text about to replace it; if it is the same text, nothing is kept.
        test::zapisSoubor(soubor_, obsah);
        return VerzePrepisu::uschovej(id_, soubor_, novy, Duvod::text, ted);
    }

    QStringList jmena() const {
        QStringList j;
        for (const auto& z : VerzePrepisu::seznam(id_)) {
            j.append(z.id());
        }
        return j;
    }

    QString id_;
    QString soubor_;
    // The milliseconds are part of a version's name, so a value other than zero shows that they
    // survive.
    const QDateTime ted_{QDate(2026, 11, 18), QTime(14, 30, 0, 250)};
};

TEST_F(VerzePrepisuTest, KeepsTheOldBytesUnderTheTimeAndReason) {
    const auto verze = uschovej("stary text", ted_, u("novy text"));
    ASSERT_TRUE(verze);
    EXPECT_EQ(QFileInfo(*verze).fileName(), u("20261118-143000-250-text.md"));
    EXPECT_EQ(test::prectiSoubor(*verze), "stary text");
    const auto seznam = VerzePrepisu::seznam(id_);
    ASSERT_EQ(seznam.size(), 1);
    EXPECT_EQ(seznam[0].datum, ted_);
    EXPECT_EQ(seznam[0].duvod, Duvod::text);
}

TEST_F(VerzePrepisuTest, StoresNothingWhenNothingWouldBeLost) {
    // "é" composed in the file, decomposed in the new text: the same text.
    EXPECT_FALSE(uschovej("caf\xc3\xa9", ted_, u("cafe\u0301")));
    // An empty file holds nothing worth keeping.
    EXPECT_FALSE(uschovej("", ted_));
    EXPECT_TRUE(uschovej("jednou", ted_));
    EXPECT_FALSE(uschovej("jednou", ted_.addSecs(5)));  // the newest version holds it
    // A slash in the id would point into a subfolder, so such an id is refused for storing and
    // gives an empty list.
    EXPECT_FALSE(
        VerzePrepisu::uschovej(u("neplatne/id"), soubor_, std::nullopt, Duvod::text, ted_));
    EXPECT_TRUE(VerzePrepisu::seznam(u("neplatne/id")).isEmpty());
    EXPECT_EQ(jmena().size(), 1);
}

TEST_F(VerzePrepisuTest, NamesStayInOrderWithinOneMillisecondAndWhenTheClockGoesBack) {
    // The name of "a" ends its time in 250, so "b" moves on to 251. "c" comes an hour earlier by
    // the clock but gets 252, one past the newest, because the order of names has to match the
    // order of storing.
    uschovej("a", ted_);
    uschovej("b", ted_);
    uschovej("c", ted_.addSecs(-3600));
    EXPECT_EQ(jmena(),
              (QStringList{u("20261118-143000-252-text.md"), u("20261118-143000-251-text.md"),
                           u("20261118-143000-250-text.md")}));
}

TEST_F(VerzePrepisuTest, KeepsAtMostSixtyDroppingTheOldest) {
    for (int i = 0; i < 60; ++i) {
        // The content differs each time, since a repeat of the newest version would not be stored.
        uschovej(QByteArray::number(i), ted_.addSecs(i));
    }
    ASSERT_EQ(jmena().size(), 60);
    // The list runs from newest to oldest, so the last name is the one to be dropped.
    const QString nejstarsi = jmena().last();
    uschovej("navic", ted_.addSecs(100));
    EXPECT_EQ(jmena().size(), 60);
    EXPECT_FALSE(jmena().contains(nejstarsi));
}

// The clean-up sees the versions of every test of the program, so these two
// tests work in years no other test uses.
TEST_F(VerzePrepisuTest, ListingAndCleanUpTouchOnlyNamesOfTheScheme) {
    const QString slozka = VerzePrepisu::slozka(id_);
    // Each name misses the scheme: a wrong ending, a name cut off before the reason, one that is
    // too short and one that does not start with a date.
    for (const char* jmeno : {"20010101-120000-250-text.txt", "20010101-120000-2.md", "kratke.md",
                              "nejde-datum-00000-text.md"}) {
        test::zapisSoubor(slozka + QLatin1Char('/') + u(jmeno), "x");
    }
    // This name has the right shape and only its reason is unknown, so it is listed, with
    // Duvod::jine.
    test::zapisSoubor(slozka + u("/20010101-120000-250-neznamy.md"), "x");
    const auto seznam = VerzePrepisu::seznam(id_);
    ASSERT_EQ(seznam.size(), 1);
    EXPECT_EQ(seznam[0].duvod, Duvod::jine);

    // The version is from 1 January, about 59 days earlier, and so past the thirty days. The
    // result of 1 shows that the other names were not counted.
    EXPECT_EQ(VerzePrepisu::uklid(QDateTime(QDate(2001, 3, 1), QTime(0, 0))), 1);
    EXPECT_TRUE(QFile::exists(slozka + u("/kratke.md")));
    EXPECT_TRUE(QFile::exists(slozka + u("/20010101-120000-2.md")));
}

TEST_F(VerzePrepisuTest, CleanUpRemovesVersionsOverThirtyDaysAndEmptyFolders) {
    const QDateTime ted(QDate(2002, 5, 1), QTime(8, 0));
    uschovej("stara", ted);
    uschovej("mlada", ted.addSecs(2));
    const QString prazdna = VerzePrepisu::koren() + u("/20200101-000000");
    QDir().mkpath(prazdna);
    const QString zbloudily = VerzePrepisu::koren() + u("/zbloudily.md");
    test::zapisSoubor(zbloudily, "x");

    // At this moment "stara" is 30 days and 1 s old, while "mlada", stored 2 s later, is 1 s short
    // of 30 days.
    const QDateTime limit = ted.addSecs(30LL * 86400 + 1);  // just over for the first only
    // The empty folder and the stray file go in the same run, but the returned number counts only
    // versions.
    EXPECT_EQ(VerzePrepisu::uklid(limit), 1);
    EXPECT_EQ(jmena().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(prazdna));
    EXPECT_FALSE(QFileInfo::exists(zbloudily));
    // A day later "mlada" is too old as well, and the folder it leaves empty is removed with it.
    EXPECT_EQ(VerzePrepisu::uklid(limit.addDays(1)), 1);
    EXPECT_FALSE(QFileInfo::exists(VerzePrepisu::slozka(id_)));
}

TEST_F(VerzePrepisuTest, ClassifiesWhatChanged) {
    Prepis stary = novy(u("Porada"), u("Práce"));
    struct Pripad {
        const char* jmeno;
        std::function<void(Prepis&)> zmena;
        Duvod duvod;
    };
    const std::vector<Pripad> pripady = {
        {"nothing", [](Prepis&) {}, Duvod::jine},
        {"title", [](Prepis& p) { p.nazev = u("Jiná"); }, Duvod::nazev},
        {"project",
         [](Prepis& p) {
             // The title changes too, but the project takes precedence.
             p.projekt = u("Jiný");
             p.nazev = u("Jiná");
         },
         Duvod::projekt},
        {"speaker",
         [](Prepis& p) {
             // The new name also appears in the body, yet the reason is the speaker and not the
             // text.
             p.mluvci = {u("Já"), u("Eva")};
             p.telo = u("**[00:00:01] Já:** Dobrý den.\n\n**[00:00:05] Eva:** Ahoj.");
         },
         Duvod::mluvci},
        {"one paragraph edited",
         [](Prepis& p) {
             // One changed paragraph is an edit, while the new wording throughout in the next case
             // counts as a new transcription.
             p.telo = u("**[00:00:01] Já:** Dobrý den.\n\n**[00:00:05] Host:** Nazdar.");
         },
         Duvod::text},
        {"transcribed anew",
         [](Prepis& p) {
             p.telo =
                 u("**[00:00:01] Já:** Úplně.\n\n**[00:00:05] Host:** Jinak.\n\n"
                   "**[00:00:09] Já:** Nově.");
         },
         Duvod::zpracovani},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.jmeno);
        Prepis novy = stary;
        pripad.zmena(novy);
        EXPECT_EQ(VerzePrepisu::duvod(stary, novy), pripad.duvod);
    }
    // Filling an empty body counts as text, not as a new transcription, although all of it is new.
    Prepis prazdny = stary;
    prazdny.telo.clear();
    EXPECT_EQ(VerzePrepisu::duvod(prazdny, stary), Duvod::text);
}

TEST_F(VerzePrepisuTest, ReadsTheProjectOfAVersionSimply) {
    // Only an unindented projekt line inside a header closed by --- counts, and a blank value
    // gives nullopt. Double quotes resolve \" and \\, single quotes resolve a doubled '. A
    // backslash followed by n stays as those two characters.
    const std::vector<std::pair<const char*, std::optional<QString>>> pripady = {
        {"---\nid: x\nprojekt: Práce\n---\n", u("Práce")},
        {"---\nprojekt: \"Klient \\\"A\\\" \\\\ B\"\n---\n", u("Klient \"A\" \\ B")},
        {"---\nprojekt: 'It''s'\n---\n", u("It's")},
        {"---\nprojekt: \"Řádek\\n\"\n---\n", u("Řádek\\n")},
        {"---\nprojekt:   \n---\n", std::nullopt},
        {"---\n projekt: Odsazený\n---\n", std::nullopt},
        {"---\nid: x\n---\nprojekt: Za hlavičkou\n", std::nullopt},
        {"projekt: Bez hlavičky\n", std::nullopt},
        {"---\nprojekt: Neuzavřená\n", std::nullopt},
    };
    for (const auto& [text, projekt] : pripady) {
        SCOPED_TRACE(text);
        EXPECT_EQ(VerzePrepisu::projekt(u(text)), projekt);
    }
}

TEST_F(VerzePrepisuTest, RestoringBringsTheTranscriptBackToTheProjectOfTheVersion) {
    const Prepis puvodni = Sklad::uloz(novy(u("Porada"), u("Práce"), id_));
    // The copy keeps the id of the saved transcript, so the second save replaces the first one and
    // keeps its content as the single version.
    Prepis presunuty = puvodni;
    presunuty.projekt = u("Archiv");
    presunuty.telo = u("Zkažený text.");
    Sklad::uloz(presunuty);
    const auto verze = VerzePrepisu::seznam(id_);
    ASSERT_EQ(verze.size(), 1);

    const Prepis obnoveny = VerzePrepisu::obnov(verze[0], id_);

    EXPECT_EQ(obnoveny.projekt, u("Práce"));
    EXPECT_EQ(obnoveny.telo, puvodni.telo);
    // The file must leave Archiv, or the transcript would be in the library twice.
    EXPECT_FALSE(QFileInfo::exists(vKnihovne(u("Archiv/2026-11-18 1430 Porada.md"))));
    // Restoring keeps the text it overwrites as the newest version, so a restore can itself be
    // undone.
    EXPECT_EQ(VerzePrepisu::seznam(id_).first().duvod, Duvod::obnova);

    // The list entry outlives its file, so this tries a version that vanished after it was listed.
    QFile::remove(verze[0].url);
    try {
        VerzePrepisu::obnov(verze[0], id_);
        FAIL() << "a missing version must be reported";
    } catch (const SkladChyba& e) {
        EXPECT_EQ(e.druh(), SkladChyba::Druh::nenalezeno);
        EXPECT_EQ(e.detail(), u("verze přepisu ") + id_ + u(" nejde přečíst"));
    }
}

TEST_F(VerzePrepisuTest, RestoringWhenTheTranscriptIsGoneFilesItByProjectAndTitle) {
    const Prepis puvodni = Sklad::uloz(novy(u("Porada"), u("Práce"), id_));
    Prepis zmena = puvodni;
    zmena.telo = u("Jiný text.");
    Sklad::uloz(zmena);
    // Only the current file goes; its versions are stored elsewhere and remain.
    ASSERT_TRUE(QFile::remove(puvodni.url));

    const Prepis obnoveny = VerzePrepisu::obnov(VerzePrepisu::seznam(id_).first(), id_);
    // With no current file to replace, the path is built anew from the version's project, date and
    // title.
    EXPECT_EQ(obnoveny.url, vKnihovne(u("Práce/2026-11-18 1430 Porada.md")));
    EXPECT_EQ(obnoveny.telo, puvodni.telo);
}

}  // namespace
}  // namespace kvelo
