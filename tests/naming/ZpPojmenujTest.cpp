/*
 * Checks how a recording gets its title and project, and above all which texts and project names
 * may leave the computer on the way. The first tests call the single steps directly: shortening
 * the text, the confidentiality check, key word scoring, fallback titles and the project list. The
 * two fixtures then run zpPojmenuj as a whole, once against a substitute claude program and once
 * against a local test server, and inspect what each received. Settings, the saved projects and
 * the folders under Cesty are shared between tests, so whatever a test plants there has to be
 * taken away again.
 */
#include "naming/ZpPojmenuj.h"

#include "NahradniClaude.h"
#include "ServerPojmenovani.h"
#include "TestovaciSoubory.h"
#include "core/Cesty.h"
#include "core/KliceNastaveni.h"
#include "core/Nastaveni.h"
#include "store/Projekty.h"
#include "store/Sklad.h"
#include "wizard/PruvodceSouhlas.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

namespace kvelo {
namespace {

Projekt projekt(const QString& nazev, QStringList slova = {}, bool duverny = false) {
    return {nazev,        QString(), std::move(slova), QStringLiteral("#4D9BFF"),
            std::nullopt, false,     duverny};
}

TEST(ZpPojmenujTest, NamingTextKeepsSpeakersAndIsCutAtBothEnds) {
    // A segment with a speaker becomes "speaker: text"; an empty speaker adds no colon, and
    // segments are joined by a line break.
    EXPECT_EQ(zpTextProClauda({{0, 0, "Já", "Ahoj."}, {1, 3, "", "bez mluvčího"}}),
              "Já: Ahoj.\nbez mluvčího");
    EXPECT_EQ(zpTextProClauda({}), "");

    // The limit is 7700 characters, which is the 6000 kept from the start, the 1500 kept from the
    // end and 200 to spare. A text of exactly that length stays whole.
    const QString presne(7700, QLatin1Char('a'));
    EXPECT_EQ(zpTextProClauda({{0, 0, "", presne}}), presne);
    // One character over the limit: 6000 + 201 + 1500 = 7701. The middle 201 give way to a
    // five-character mark, so the result has 6000 + 5 + 1500 = 7505.
    const QString delsi = QString(6000, QLatin1Char('z')) + QString(201, QLatin1Char('s')) +
                          QString(1500, QLatin1Char('k'));
    const QString oriznuty = zpTextProClauda({{0, 0, "", delsi}});
    EXPECT_EQ(oriznuty,
              QString(6000, QLatin1Char('z')) + "\n[…]\n" + QString(1500, QLatin1Char('k')));
    EXPECT_EQ(oriznuty.size(), 7505);

    // Characters, not code units: an accented letter written decomposed is one.
    const QString e = QString::fromUtf8("e\u0301");
    // Each letter here takes two code units, so counting with QString::size() would see 15400
    // units in the last check and cut a text that is exactly at the limit. It could also split a
    // letter from its accent.
    const QString rozlozeny = e.repeated(6000) + QString(201, 's') + e.repeated(1500);
    EXPECT_EQ(zpTextProClauda({{0, 0, "", rozlozeny}}),
              e.repeated(6000) + "\n[…]\n" + e.repeated(1500));
    EXPECT_EQ(zpTextProClauda({{0, 0, "", e.repeated(7700)}}), e.repeated(7700));
}

TEST(ZpPojmenujTest, ConfidentialTextNeverLeaves) {
    const QList<Projekt> projekty = {projekt("Kryptonit", {"kryptonit", "ab"}, true),
                                     projekt("Tarify", {"ceník"})};
    struct Pripad {
        const char* nazev;
        QString text;
        std::optional<QString> schuzka;
        std::optional<QString> prirazeny;
        std::optional<QString> duvod;
    };
    // The reason tells how the project was recognised: an assigned project gives the bare reason,
    // a match found in the text or meeting name adds this ending.
    const QString podleSlov = zpDuvodDuverny + " (podle klíčových slov)";
    // The assigned name matches despite its lower case and outer spaces. A long key word also
    // matches inside an inflected form, as kryptonit does in "Kryptonitu", while the two-letter
    // "ab" has to stand alone and is not found in "abeceda". Being assigned to the ordinary
    // project Tarify does not lift the ban when the text names a confidential one.
    const std::vector<Pripad> pripady = {
        {"assigned to a confidential project",
         "nic",
         {},
         QStringLiteral(" kryptonit "),
         zpDuvodDuverny},
        {"key word in the meeting name only",
         "o ničem",
         QStringLiteral("Porada Kryptonitu"),
         {},
         podleSlov},
        {"project named once in the text",
         "mluvili jsme o projektu Kryptonit",
         {},
         QStringLiteral("Tarify"),
         podleSlov},
        {"short key word inside a longer word", "abeceda", {}, {}, std::nullopt},
        {"short key word alone", "to je ab tedy", {}, {}, podleSlov},
        {"ordinary text", "ceník a tarify", {}, {}, std::nullopt},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        // The meeting name is merged into the text first; without that step a key word that occurs
        // in the name alone would go unnoticed.
        EXPECT_EQ(zpDuvernyProCloud(zpTextSNazvemSchuzky(pripad.text, pripad.schuzka), projekty,
                                    pripad.prirazeny),
                  pripad.duvod);
    }
    EXPECT_EQ(zpDuvernyProCloud("Kryptonit", {projekt("Kryptonit")}, std::nullopt), std::nullopt)
        << "without confidential projects nothing is looked at";
}

TEST(ZpPojmenujTest, KeyWordsPickAProjectOnlyWhenClear) {
    const QList<Projekt> projekty = {projekt("Tarify", {"ceník", "M4"}), projekt("Sraz", {"klub"}),
                                     projekt("Tři", {"alfa"}), projekt("Čtyři", {"beta"})};
    struct Pripad {
        const char* nazev;
        QString text;
        std::optional<QString> schuzka;
        std::optional<QString> projekt;
    };
    // A project name scores two points and a key word one, and the winner needs more than two and
    // a clear lead. "tarify a ceník, klub" gives Tarify 2 + 1 = 3 against 1 for Sraz, so Tarify
    // wins; "tarify" alone stops at 2. In "ceník ceník ceník" all three must count: if a match
    // used up the space that the next one needs, the score would be 2 and nothing would be chosen.
    const std::vector<Pripad> pripady = {
        {"empty text", "", {}, std::nullopt},
        {"meeting name counts twice", "o ničem", QStringLiteral("Tarify"),
         QStringLiteral("Tarify")},
        {"the same text without the name", "o ničem", {}, std::nullopt},
        {"name and key word beat a single key word",
         "tarify a ceník, klub",
         {},
         QStringLiteral("Tarify")},
        {"M4 does not score on M45", "model M45 M45 M45", {}, std::nullopt},
        {"a tie gives nothing", "alfa alfa alfa beta beta beta", {}, std::nullopt},
        {"exactly two points give nothing", "tarify", {}, std::nullopt},
        {"neighbours sharing a space both count",
         "ceník ceník ceník",
         {},
         QStringLiteral("Tarify")},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        EXPECT_EQ(zpProjektPodleKlicovychSlov(zpTextSNazvemSchuzky(pripad.text, pripad.schuzka),
                                              projekty),
                  pripad.projekt);
    }
}

TEST(ZpPojmenujTest, FallbackTitles) {
    const QDateTime cas(QDate(2026, 11, 18), QTime(14, 30));
    const QString dlouhy(120, QLatin1Char('m'));
    struct Pripad {
        const char* nazev;
        std::optional<QString> aplikace;
        std::optional<QString> sluzba;
        std::optional<QString> schuzka;
        QString titulek;
    };
    // A usable meeting name becomes the whole title, with runs of white space reduced to one space
    // and the length cut to 80. A name of digits or of a single letter is passed over, and the
    // title is then built from the service or application and the time.
    const std::vector<Pripad> pripady = {
        {"application only",
         QStringLiteral("Google Chrome"),
         {},
         {},
         "Schůzka 14:30 (Google Chrome)"},
        {"nothing at all", {}, {}, {}, "Nahrávka 14:30"},
        {"long meeting name", {}, {}, dlouhy, dlouhy.left(80)},
        {"meeting name of digits only",
         {},
         QStringLiteral("Meet"),
         QStringLiteral("123-456"),
         "Meet 14:30"},
        {"line breaks and tabs in the name",
         {},
         {},
         QStringLiteral(" Porada\n\tteamu "),
         "Porada teamu"},
        {"one letter is too short",
         QStringLiteral("Zoom"),
         {},
         QStringLiteral("A"),
         "Schůzka 14:30 (Zoom)"},
    };
    for (const Pripad& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        EXPECT_EQ(zpNahradniNazev(cas, pripad.aplikace, pripad.sluzba, pripad.schuzka),
                  pripad.titulek);
    }
    // The hour is written without a leading zero, the minutes with one: 9:05.
    EXPECT_EQ(zpNahradniNazev(QDateTime(QDate(2026, 1, 1), QTime(9, 5)), {}, {}, {}),
              "Nahrávka 9:05");
}

// Two recordings begun in the same minute would share a title made of the
// time: the titles then carry the seconds of their start as well.
TEST(ZpPojmenujTest, FallbackTitlesOfTheSameMinuteTellTheSeconds) {
    const QDateTime prvni(QDate(2026, 11, 18), QTime(21, 40, 5));
    const QDateTime druha(QDate(2026, 11, 18), QTime(21, 40, 50));
    const QDir nahravky(Cesty::nahravky());
    ASSERT_TRUE(nahravky.mkpath(QStringLiteral("20261118-214005")));
    // This folder is only six seconds older than the first recording but belongs to minute 21:39,
    // so the check must compare minutes and not the distance in time.
    ASSERT_TRUE(nahravky.mkpath(QStringLiteral("20261118-213959")));
    ASSERT_TRUE(nahravky.mkpath(QStringLiteral("20261118-214100")));
    EXPECT_FALSE(zpJinaNahravkaTeMinuty(QStringLiteral("20261118-214005"), prvni))
        << "its own folder and the neighbouring minutes do not count";
    ASSERT_TRUE(nahravky.mkpath(QStringLiteral("20261118-214050")));
    // Once the second folder exists, the answer is the same from both sides, so both recordings
    // get seconds in their titles.
    EXPECT_TRUE(zpJinaNahravkaTeMinuty(QStringLiteral("20261118-214005"), prvni));
    EXPECT_TRUE(zpJinaNahravkaTeMinuty(QStringLiteral("20261118-214050"), druha));

    EXPECT_EQ(zpNahradniNazev(prvni, {}, {}, {}, true), "Nahrávka 21:40:05");
    EXPECT_EQ(zpNahradniNazev(druha, {}, {}, {}, true), "Nahrávka 21:40:50");
    EXPECT_EQ(zpNahradniNazev(druha, QStringLiteral("Zoom"), {}, {}, true),
              "Schůzka 21:40:50 (Zoom)");
    EXPECT_EQ(zpNahradniNazev(druha, {}, QStringLiteral("Meet"), {}, true), "Meet 21:40:50");
    // A title taken from the meeting name holds no time, so the request for seconds changes
    // nothing.
    EXPECT_EQ(zpNahradniNazev(druha, {}, {}, QStringLiteral("Porada"), true), "Porada");
    for (const char* id :
         {"20261118-214005", "20261118-213959", "20261118-214100", "20261118-214050"}) {
        QDir(nahravky.filePath(QString::fromLatin1(id))).removeRecursively();
    }
}

TEST(ZpPojmenujTest, ProjectListAddsFoldersWithoutAnEntry) {
    // The project for unsorted recordings is both saved and present as a folder, and must be left
    // out of the list either way. The hidden folder is skipped too.
    Projekty::uloz({projekt("Tarify"), projekt(Projekt::nezarazeno)});
    QDir koren(Cesty::prepisy());
    koren.mkpath("Tarify");
    koren.mkpath("Bez záznamu");
    koren.mkpath(Projekt::nezarazeno);
    koren.mkpath(".skryta");

    const QList<Projekt> projekty = zpSeznamProjektu();
    QStringList nazvy;
    for (const Projekt& p : projekty) {
        nazvy.append(p.nazev);
    }
    // Saved projects come first and folders without an entry follow, which is why last() below is
    // the folder-only project with its default colour.
    EXPECT_EQ(nazvy, (QStringList{"Tarify", "Bez záznamu"}));
    EXPECT_EQ(projekty.last().barva, "#9AA3AE");
    for (const char* slozka : {"Tarify", "Bez záznamu", "Nezařazeno", ".skryta"}) {
        QDir(koren.filePath(slozka)).removeRecursively();
    }
    Projekty::uloz({});
}

// Naming through claude with consent given: what reaches the program.
class ZpPojmenujClaudeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The level, the consent from the wizard and the switch are set together, so that a test
        // in which nothing is sent can put it down to the text or the project list.
        Nastaveni::shared().zapis(PolozkyNastaveni::urovenPojmenovani, "claude");
        Nastaveni::domena().nastavLogickou(KliceNastaveni::pruvodce::pojmenovaniVCloudu, true);
        Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, true);
        // The answer is JSON within JSON: the "result" field is a string that itself holds an
        // object with the title. It names no project, so a successful naming ends in
        // Projekt::nezarazeno.
        test::NahradniClaude::nainstaluj(R"({"type":"result","is_error":false,)"
                                         R"("result":"{\"nazev\": \"Porada\"}"})");
        Projekty::uloz({projekt("Tajné", {"kryptonit"}, true), projekt("Tarify")});
    }
    void TearDown() override {
        Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, false);
        Nastaveni::shared().zapis(PolozkyNastaveni::urovenPojmenovani, "server");
        test::NahradniClaude::odinstaluj();
        Projekty::uloz({});
    }

    ZpPojmenovaniVstup vstup(const QString& text) {
        ZpPojmenovaniVstup v;
        v.text = text;
        // The project list is read at the moment of the call, so a test has to save its projects
        // and create its folders before it asks for the input.
        v.projekty = zpSeznamProjektu();
        v.zdroj = "mac";
        v.datum = QDateTime(QDate(2026, 11, 18), QTime(14, 30));
        v.delka = 60;
        return v;
    }
};

TEST_F(ZpPojmenujClaudeTest, OnlyTextsOutsideConfidentialProjectsReachTheProgram) {
    ZpPojmenovaniVstup duverny = vstup("Já: Dobrý den.");
    // The spoken text is harmless here; the key word stands in the meeting name alone and must
    // still keep everything from being sent.
    duverny.nazevSchuzky = "Kryptonit – týdenní";
    EXPECT_EQ(zpPojmenuj(duverny),
              VysledekPojmenovani::offline(zpDuvodDuverny + " (podle klíčových slov)"));
    // No recorded arguments means that the program was not started. This has to be asked before
    // the next call, which does start it.
    EXPECT_EQ(test::NahradniClaude::argumenty(), std::nullopt);

    EXPECT_EQ(zpPojmenuj(vstup("Já: Dobrý den.")),
              VysledekPojmenovani::ok({Projekt::nezarazeno, "Porada", std::nullopt}));
    EXPECT_FALSE(test::NahradniClaude::vstup().contains("Tajné"))
        << "confidential projects are never offered";
}

TEST_F(ZpPojmenujClaudeTest, AnUnreadableProjectListSendsNothingAndWaits) {
    // SetUp has already saved a valid list, so the damage is done afterwards. With the list
    // unreadable nobody can tell which projects are confidential, and the result is to try later
    // instead of treating the list as empty.
    ASSERT_TRUE(test::zapisSoubor(Cesty::projektyJSON(), "{poškozený"));
    const VysledekPojmenovani vysledek = zpPojmenuj(vstup("Já: Dobrý den."));
    EXPECT_EQ(vysledek.druh, VysledekPojmenovani::Druh::pozdeji);
    EXPECT_EQ(test::NahradniClaude::argumenty(), std::nullopt);
    QFile::remove(Cesty::projektyJSON());
}

// A folder of the transcripts folder whose name differs from a confidential
// project's only in its Unicode form, letter case, width, accents or a space
// at the end is that project: nothing of it is offered. Another project
// whose name merely shares a word still is.
TEST_F(ZpPojmenujClaudeTest, AFolderNamedLikeAConfidentialProjectIsNeverOffered) {
    Projekty::uloz({projekt("Tajný projekt Orel", {}, true), projekt("Tarify")});
    const QDir koren(Cesty::prepisy());
    // Orel shares one word with the confidential project and stays on offer, which shows that
    // names are compared as a whole.
    ASSERT_TRUE(koren.mkpath("Orel"));
    const struct {
        const char* nazev;
        QString slozka;
    } pripady[] = {
        {"decomposed",
         QStringLiteral("Tajný projekt Orel").normalized(QString::NormalizationForm_D)},
        {"capitals and a trailing space", QStringLiteral("TAJNÝ PROJEKT OREL ")},
        {"without accents", QStringLiteral("tajny projekt orel")},
        {"full-width letters", QStringLiteral("Ｔａｊｎý projekt Orel")},
    };
    for (const auto& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        ASSERT_TRUE(koren.mkpath(pripad.slozka));
        EXPECT_EQ(zpPojmenuj(vstup("Já: Dobrý den.")).druh, VysledekPojmenovani::Druh::ok);
        // The blank line right after Orel closes the list, so this one comparison proves both that
        // the two permitted projects are offered and that the look-alike folder is not.
        EXPECT_TRUE(test::NahradniClaude::vstup().contains("Projekty:\n- Tarify\n- Orel\n\n"))
            << test::NahradniClaude::vstup().toStdString();
        // The folder goes before the next case, otherwise a failure there could come from this
        // spelling.
        ASSERT_TRUE(QDir(koren.filePath(pripad.slozka)).removeRecursively());
    }
    QDir(koren.filePath("Orel")).removeRecursively();
}

// Naming through the web service with consent given: what the request says
// of the library.
class ZpPojmenujServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Nastaveni::shared().zapis(PolozkyNastaveni::urovenPojmenovani, "server");
        Nastaveni::domena().nastavLogickou(KliceNastaveni::pruvodce::pojmenovaniVCloudu, true);
        Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, true);
        // A pause left in the settings by earlier work must not decide the outcome of this test.
        Nastaveni::domena().odeber(KliceNastaveni::pojmenovaniPauzaDo);
        Projekty::uloz({projekt("Tajné", {}, true), projekt("Veřejné")});
    }
    void TearDown() override {
        ::unsetenv("KVELO_TEST_POJMENOVANI_URL");
        Nastaveni::shared().zapis(PolozkyNastaveni::pojmenovatPresClaude, false);
        Nastaveni::domena().odeber(KliceNastaveni::pruvodce::pojmenovaniVCloudu);
        Projekty::uloz({});
        for (const char* slozka : {"Tajné", "Veřejné"}) {
            QDir(Cesty::prepisy() + u'/' + QString::fromUtf8(slozka)).removeRecursively();
        }
    }

    static Prepis novy(const QString& id, const QString& nazev, const QString& projekt) {
        Prepis p;
        p.id = id;
        p.nazev = nazev;
        p.projekt = projekt;
        // The date is derived from the id, so the id must have the form yyyyMMdd-HHmmss:
        // "20261117-090000" becomes 17 November 2026, 9:00.
        p.datum = QDateTime::fromString(id, QStringLiteral("yyyyMMdd-HHmmss"));
        p.delka = 600;
        p.zdroj = QStringLiteral("mac");
        p.mluvci = {QStringLiteral("Já")};
        p.telo = QStringLiteral("**[00:00:01] Já:** Dobrý den.");
        return p;
    }
};

// The recent topics of a visible project go with the request, but a file in
// it that is a symbolic or a hard link to a transcript of a confidential
// project is that transcript: its title stays on the computer, as the MCP
// server hides it from AI clients.
TEST_F(ZpPojmenujServerTest, ALinkToAConfidentialTranscriptSendsNoTitle) {
    Sklad::uloz(novy(QStringLiteral("20261117-090000"), QStringLiteral("Porada: rozpočet"),
                     QStringLiteral("Veřejné")));
    // The saved transcript is kept because its url is the target for the links made below.
    const Prepis tajny = Sklad::uloz(novy(QStringLiteral("20261117-100000"),
                                          QStringLiteral("Porada: kryptonit"),
                                          QStringLiteral("Tajné")));
    const QByteArray cil = QFile::encodeName(tajny.url);
    const QString odkaz = Cesty::prepisy() + QStringLiteral("/Veřejné/2026-11-17 1000 Odkaz.md");
    const struct {
        const char* nazev;
        // Both system calls take the target first and the new path second, so one function pointer
        // serves the two kinds of link.
        int (*vytvor)(const char*, const char*);
    } druhy[] = {{"symbolic link", ::symlink}, {"hard link", ::link}};
    for (const auto& druh : druhy) {
        SCOPED_TRACE(druh.nazev);
        ASSERT_EQ(druh.vytvor(cil.constData(), QFile::encodeName(odkaz).constData()), 0);
        // Each pass gets its own server with a single prepared answer, so its count of requests
        // starts at zero. The environment variable then points the naming at it.
        test::ServerPojmenovani server(
            QJsonArray{QJsonObject{{"status", 200}, {"body", QJsonObject{{"nazev", "Porada"}}}}});
        ::setenv("KVELO_TEST_POJMENOVANI_URL", server.zaklad().toString().toUtf8().constData(),
                 1);
        ZpPojmenovaniVstup v;
        v.text = QStringLiteral("Já: Dobrý den.");
        v.projekty = zpSeznamProjektu();
        v.zdroj = QStringLiteral("mac");
        v.datum = QDateTime(QDate(2026, 11, 18), QTime(14, 30));
        v.delka = 60;
        EXPECT_EQ(zpPojmenuj(v).druh, VysledekPojmenovani::Druh::ok);

        const QList<QJsonObject> pozadavky = server.pozadavky();
        ASSERT_EQ(pozadavky.size(), 1);
        const QString telo = pozadavky[0].value("body").toString();
        // Searching the raw body catches the confidential word wherever it might appear, not just
        // among the recent topics.
        EXPECT_FALSE(telo.contains(QStringLiteral("kryptonit"))) << telo.toStdString();
        QJsonArray nedavne;
        for (const QJsonValue projekt :
             QJsonDocument::fromJson(telo.toUtf8()).object().value("projekty").toArray()) {
            if (projekt.toObject().value("nazev").toString() == QStringLiteral("Veřejné")) {
                nedavne = projekt.toObject().value("nedavne_hovory").toArray();
            }
        }
        // Equality also proves that topics are still sent for the visible project. "Porada:
        // rozpočet" arrives as "rozpočet", without the part before the colon.
        EXPECT_EQ(nedavne, QJsonArray{QStringLiteral("rozpočet")}) << telo.toStdString();
        // This removes the link and leaves its target. The next pass makes its link at the same
        // path, which would fail if the old one were still there.
        ASSERT_TRUE(QFile::remove(odkaz));
    }
}

}  // namespace
}  // namespace kvelo
