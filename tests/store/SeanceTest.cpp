/*
 * Checks how a recording's record, Seance, is created, saved to meta.json in its own folder, read
 * back and listed. Most tests either save a Seance and compare bytes, or plant a meta.json by hand
 * and see whether nacti accepts it. The identifier ties it all together: it names the folder, must
 * match the id stored inside, and is made unique by nova, which reserves the folder before any
 * record is saved. Damage to a required field makes the record unreadable, while damage to the
 * receipt costs just the receipt. The tests share the recordings folder and the log.
 */
#include "store/Seance.h"

#include "Pripravky.h"
#include "TestovaciLog.h"

#include "core/Cesty.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace kvelo {
namespace {

QDateTime utc(int h, int m, int s, int ms = 0) {
    return QDateTime(QDate(2026, 11, 18), QTime(h, m, s, ms), Qt::UTC);
}

using test::prectiSoubor;
using test::zapisSoubor;

// Every test starts with an empty recordings folder of its own home.
class SeanceTest : public ::testing::Test {
protected:
    // Removes the folder itself and not just its contents, so the code under test also has to cope
    // with a recordings folder that does not exist yet.
    void SetUp() override { QDir(Cesty::nahravky()).removeRecursively(); }

    // Fills the optional fields as well as the required ones, so the layout test sees their keys
    // and the round trip compares their values. Other tests take it as a valid record and change
    // one thing.
    static Seance plna() {
        Seance s;
        s.id = QStringLiteral("20261118-143000");
        s.zacatek = utc(13, 30, 0);
        s.konec = utc(14, 0, 5);
        s.zdroj = QStringLiteral("mac");
        s.aplikace = QStringLiteral("Zoom");
        s.bundleID = QStringLiteral("us.zoom.xos");
        s.segmenty = {{Stopa::mic, QStringLiteral("mic-001.caf"), 0},
                      {Stopa::system, QStringLiteral("system-001.caf"), 0.25}};
        s.stav = StavSeance::chyba;
        s.chyba = QStringLiteral("ffmpeg selhal");
        s.postup = 0.5;
        s.krok = QStringLiteral("Přepis");
        s.prepisCesta = QStringLiteral("/home/jan/Dokumenty/Kvelo/Práce/x.md");
        s.vynutitProjekt = QStringLiteral("Práce");
        s.zpracovatDo = 1795.5;
        Uctenka u;
        u.delka = 1800;
        u.zvukJa = 0.25;
        u.slov = 1234;
        u.projekt = QStringLiteral("Práce");
        u.problemy = {QStringLiteral("Tichý mikrofon")};
        s.uctenka = u;
        s.zkusebni = true;
        s.sluzba = QStringLiteral("Google Meet");
        s.nazevSchuzky = QStringLiteral("Porada");
        s.jazyk = QStringLiteral("cs");
        s.chybaDruh = QStringLiteral("zvuk");
        return s;
    }
};

TEST_F(SeanceTest, WritesTheFixedByteLayout) {
    const Seance s = plna();
    s.uloz();
    // Keys come out in alphabetical order at each level, not in the order plna sets them. Whole
    // doubles are written without a fraction (1800, 0), and slashes are escaped.
    EXPECT_EQ(QString::fromUtf8(prectiSoubor(s.metaURL())), QStringLiteral(R"({
  "aplikace" : "Zoom",
  "bundleID" : "us.zoom.xos",
  "chyba" : "ffmpeg selhal",
  "chybaDruh" : "zvuk",
  "id" : "20261118-143000",
  "jazyk" : "cs",
  "konec" : "2026-11-18T14:00:05Z",
  "krok" : "Přepis",
  "nazevSchuzky" : "Porada",
  "postup" : 0.5,
  "prepisCesta" : "\/home\/jan\/Dokumenty\/Kvelo\/Práce\/x.md",
  "segmenty" : [
    {
      "offset" : 0,
      "soubor" : "mic-001.caf",
      "stopa" : "mic"
    },
    {
      "offset" : 0.25,
      "soubor" : "system-001.caf",
      "stopa" : "system"
    }
  ],
  "sluzba" : "Google Meet",
  "stav" : "chyba",
  "uctenka" : {
    "delka" : 1800,
    "osobni" : false,
    "problemy" : [
      "Tichý mikrofon"
    ],
    "projekt" : "Práce",
    "slov" : 1234,
    "zvukJa" : 0.25
  },
  "vynutitProjekt" : "Práce",
  "zacatek" : "2026-11-18T13:30:00Z",
  "zdroj" : "mac",
  "zkusebni" : true,
  "zpracovatDo" : 1795.5
})"));
    // Equality holds because plna uses times in whole seconds; milliseconds would be lost in the
    // file.
    EXPECT_EQ(Seance::nacti(s.id), s);
}

TEST_F(SeanceTest, AbsentFieldsAreLeftOutAndFractionsOfSecondsDropped) {
    Seance s;
    s.id = QStringLiteral("20261118-143001");
    // The 750 ms are cut off, not rounded: 13:30:01.750 is stored as 13:30:01, and reading returns
    // that value.
    s.zacatek = utc(13, 30, 1, 750);
    s.zdroj = QStringLiteral("import");
    s.uloz();
    // The segment list is written even when empty, since a record without that key is rejected on
    // reading. The state was not set here, so "nahrava" is the default of a new Seance.
    EXPECT_EQ(prectiSoubor(s.metaURL()), QByteArray(R"({
  "id" : "20261118-143001",
  "segmenty" : [],
  "stav" : "nahrava",
  "zacatek" : "2026-11-18T13:30:01Z",
  "zdroj" : "import"
})"));
    const auto zpet = Seance::nacti(s.id);
    ASSERT_TRUE(zpet);
    EXPECT_EQ(zpet->zacatek, utc(13, 30, 1));
}

TEST_F(SeanceTest, DamagedRecordsAreUnreadableAndSkipped) {
    // Left without its closing brace on purpose, so a case can append one more key and then close
    // the object. The text is not valid JSON by itself.
    const QByteArray platna = R"({"id":"x","zacatek":"2026-11-18T13:30:00Z","zdroj":"mac",
        "segmenty":[{"stopa":"mic","soubor":"mic-001.caf","offset":0}],"stav":"ceka")";
    // Required keys must be present with the right type and a known value. Optional keys may be
    // missing, but a wrong type in one, such as "0.5" as text for progress, still rejects the
    // whole record. 1e400 is beyond the largest double, about 1.8e308.
    const struct {
        const char* vada;
        QByteArray obsah;
    } pripady[] = {
        {"missing segmenty",
         R"({"id":"x","zacatek":"2026-11-18T13:30:00Z","zdroj":"mac","stav":"ceka"})"},
        {"missing id",
         R"({"zacatek":"2026-11-18T13:30:00Z","zdroj":"mac","segmenty":[],"stav":"ceka"})"},
        {"unknown state",
         R"({"id":"x","zacatek":"2026-11-18T13:30:00Z","zdroj":"mac","segmenty":[],"stav":"pauza"})"},
        {"state of wrong type",
         R"({"id":"x","zacatek":"2026-11-18T13:30:00Z","zdroj":"mac","segmenty":[],"stav":1})"},
        {"id of wrong type",
         R"({"id":5,"zacatek":"2026-11-18T13:30:00Z","zdroj":"mac","segmenty":[],"stav":"ceka"})"},
        {"fraction of a second",
         R"({"id":"x","zacatek":"2026-11-18T13:30:00.5Z","zdroj":"mac","segmenty":[],"stav":"ceka"})"},
        {"date without zone",
         R"({"id":"x","zacatek":"2026-11-18T13:30:00","zdroj":"mac","segmenty":[],"stav":"ceka"})"},
        {"impossible date",
         R"({"id":"x","zacatek":"2026-02-30T13:30:00Z","zdroj":"mac","segmenty":[],"stav":"ceka"})"},
        {"unknown track",
         R"({"id":"x","zacatek":"2026-11-18T13:30:00Z","zdroj":"mac","segmenty":[{"stopa":"video","soubor":"a","offset":0}],"stav":"ceka"})"},
        {"segment without offset",
         R"({"id":"x","zacatek":"2026-11-18T13:30:00Z","zdroj":"mac","segmenty":[{"stopa":"mic","soubor":"a"}],"stav":"ceka"})"},
        {"segment not an object",
         R"({"id":"x","zacatek":"2026-11-18T13:30:00Z","zdroj":"mac","segmenty":["mic-001.caf"],"stav":"ceka"})"},
        {"progress as text", platna + R"(,"postup":"0.5"})"},
        {"test flag as text", platna + R"(,"zkusebni":"ano"})"},
        {"number beyond double", platna + R"(,"postup":1e400})"},
        {"truncated", platna.left(platna.size() / 2)},
        {"invalid UTF-8",
         R"({"id":"x)" + QByteArray("\xff\xfe") +
             R"(","zacatek":"2026-11-18T13:30:00Z","zdroj":"mac","segmenty":[],"stav":"ceka"})"},
        {"not an object", "[]"},
        {"empty file", ""},
        // A record is its own folder's: one naming another is not read, so
        // saving it can never write or create anything elsewhere.
        {"id of another folder",
         R"({"id":"y","zacatek":"2026-11-18T13:30:00Z","zdroj":"mac","segmenty":[],"stav":"ceka"})"},
        {"id leaving the folder",
         R"({"id":"../x","zacatek":"2026-11-18T13:30:00Z","zdroj":"mac","segmenty":[],"stav":"ceka"})"},
    };
    // The folder name equals the id used in most cases, so those are refused for their own fault
    // and not for a mismatch between id and folder.
    const QString slozka = Cesty::nahravky() + QStringLiteral("/x");
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.vada);
        zapisSoubor(slozka + QStringLiteral("/meta.json"), p.obsah);
        EXPECT_EQ(Seance::nacti(QStringLiteral("x")), std::nullopt);
        // The list leaves out a damaged record instead of failing as a whole.
        EXPECT_TRUE(Seance::vsechny().isEmpty());
    }
    // The same record made whole reads, and an optional key holding null is absent.
    zapisSoubor(slozka + QStringLiteral("/meta.json"), platna + R"(,"konec":null,"postup":0.25})");
    const auto s = Seance::nacti(QStringLiteral("x"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->konec, std::nullopt);
    EXPECT_EQ(s->postup, 0.25);
    EXPECT_EQ(s->stav, StavSeance::ceka);
}

TEST_F(SeanceTest, ADamagedReceiptIsDroppedAndTheRecordingStaysReadable) {
    // Ends right after the "uctenka" key, so a case supplies the value and the closing brace. %1
    // takes the id, which has to equal the folder name or the record would be refused before its
    // receipt mattered.
    const QByteArray zaklad = R"({"id":"%1","zacatek":"2026-11-18T13:30:00Z","zdroj":"mac",
        "segmenty":[{"stopa":"mic","soubor":"mic-001.caf","offset":0}],"stav":"hotovo",
        "prepisCesta":"/p.md","uctenka":)";
    const struct {
        const char* vada;
        QByteArray uctenka;
    } pripady[] = {
        {"without words", R"({"delka":1,"projekt":"","osobni":false,"problemy":[]})"},
        {"without the in-person flag", R"({"delka":1,"slov":2,"projekt":"","problemy":[]})"},
        {"problems as text", R"({"delka":1,"slov":2,"projekt":"","osobni":false,"problemy":"x"})"},
        {"words not whole", R"({"delka":1,"slov":2.5,"projekt":"","osobni":false,"problemy":[]})"},
        {"length as text", R"({"delka":"1","slov":2,"projekt":"","osobni":false,"problemy":[]})"},
        {"a problem that is no text",
         R"({"delka":1,"slov":2,"projekt":"","osobni":false,"problemy":[3]})"},
        {"not an object", "[1,2]"},
        {"a number", "5"},
    };
    // Numbers the folders and also counts them: earlier cases stay on disk, so after case n the
    // full list must hold n recordings.
    int n = 0;
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.vada);
        const QString id = QStringLiteral("vadna-%1").arg(++n);
        // Created before the read, so that the message nacti logs for this id falls among the new
        // ones.
        const test::TestovaciLog log;
        zapisSoubor(Cesty::nahravky() + QLatin1Char('/') + id + QStringLiteral("/meta.json"),
                    QString::fromUtf8(zaklad).arg(id).toUtf8() + p.uctenka + "}");
        const auto s = Seance::nacti(id);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->uctenka, std::nullopt);
        EXPECT_EQ(s->stav, StavSeance::hotovo);
        EXPECT_EQ(s->prepisCesta, QStringLiteral("/p.md"));
        EXPECT_TRUE(log.nove().contains(QStringLiteral("Účtenka ") + id +
                                        QStringLiteral(": uložená účtenka nejde přečíst")));
        // The lists that recovery and clean-up walk still hold it.
        EXPECT_EQ(Seance::vsechny().size(), n);
    }
    // Read again, it is not logged again.
    const test::TestovaciLog log;
    EXPECT_TRUE(Seance::nacti(QStringLiteral("vadna-1")));
    // The damaged receipt is still in the file, so nacti meets it again. The report is remembered
    // between calls, which keeps repeated listing from filling the log.
    EXPECT_FALSE(log.nove().contains(QStringLiteral("Účtenka vadna-1")));

    // A receipt without its optional keys is whole.
    zapisSoubor(Cesty::nahravky() + QStringLiteral("/cela/meta.json"),
                QString::fromUtf8(zaklad).arg("cela").toUtf8() +
                    R"({"delka":1,"slov":2,"projekt":"P","osobni":true,"problemy":[]}})");
    const auto cela = Seance::nacti(QStringLiteral("cela"));
    ASSERT_TRUE(cela);
    ASSERT_TRUE(cela->uctenka);
    // The missing zvukJa reads as absent and does not count as damage, unlike a missing word count
    // or in-person flag.
    EXPECT_EQ(cela->uctenka->zvukJa, std::nullopt);
    EXPECT_TRUE(cela->uctenka->osobni);
}

TEST_F(SeanceTest, NewRecordsOfTheSameSecondGetSuffixes) {
    // Built without a time zone, so it is local time, and the id repeats its digits: 14:30:00 on
    // 18 November 2026 gives 20261118-143000.
    const QDateTime zacatek = QDateTime(QDate(2026, 11, 18), QTime(14, 30, 0));
    // A leftover file of the base name counts as taken as well.
    zapisSoubor(Cesty::nahravky() + QStringLiteral("/20261118-143000"), "zbytek");
    // Items of a braced list are evaluated left to right, so the first call gets "-2" and the
    // second "-3". The base name is already taken by the leftover file.
    const QString ids[] = {
        Seance::nova(QStringLiteral("mac"), QStringLiteral("Zoom"), std::nullopt, zacatek).id,
        Seance::nova(QStringLiteral("mac"), std::nullopt, std::nullopt, zacatek).id,
    };
    EXPECT_EQ(ids[0], QStringLiteral("20261118-143000-2"));
    EXPECT_EQ(ids[1], QStringLiteral("20261118-143000-3"));
    EXPECT_TRUE(QFileInfo(Cesty::nahravky() + QStringLiteral("/20261118-143000-2")).isDir());
    // nova reserves the name by creating the folder but writes no record. Until uloz runs, the
    // folder has no meta.json and is not listed.
    EXPECT_FALSE(QFile::exists(Cesty::nahravky() + QStringLiteral("/20261118-143000-2/meta.json")));

    const Seance s = Seance::nova(QStringLiteral("mac"), QStringLiteral("Zoom"),
                                  QStringLiteral("us.zoom.xos"), zacatek.addSecs(1));
    // One second later the base name is free again, so no suffix is added.
    EXPECT_EQ(s.id, QStringLiteral("20261118-143001"));
    EXPECT_EQ(s.stav, StavSeance::nahrava);
    EXPECT_EQ(s.bundleID, QStringLiteral("us.zoom.xos"));
    EXPECT_TRUE(s.segmenty.isEmpty());
}

// Checking for a free name and then creating the folder in separate steps would let two threads
// pick the same one. Creating the folder has to be what decides who owns the name.
TEST_F(SeanceTest, ConcurrentStartsInOneSecondNeverShareAFolder) {
    const QDateTime zacatek = QDateTime(QDate(2026, 11, 18), QTime(9, 0, 0));
    constexpr int pocet = 8;
    std::vector<QString> ids(pocet);
    std::vector<std::thread> vlakna;
    for (int i = 0; i < pocet; ++i) {
        // The index is captured by value because the loop goes on changing it. Each thread writes
        // its own element of a vector sized beforehand, so no lock is needed.
        vlakna.emplace_back([&, i] {
            ids[i] = Seance::nova(QStringLiteral("mac"), std::nullopt, std::nullopt, zacatek).id;
        });
    }
    for (auto& v : vlakna) {
        v.join();
    }
    // A set drops duplicates, so its size equals the number of threads only if all the ids differ.
    const QSet<QString> ruzne(ids.begin(), ids.end());
    EXPECT_EQ(ruzne.size(), pocet);
}

TEST_F(SeanceTest, FolderCreationFailureReachesTheCaller) {
    // The parent folder must exist for a plain file to be put where the recordings folder belongs.
    // That file then makes creating any folder beneath it impossible.
    QDir().mkpath(QFileInfo(Cesty::nahravky()).path());
    zapisSoubor(Cesty::nahravky(), "soubor v cestě");
    EXPECT_THROW(Seance::nova(QStringLiteral("mac"), std::nullopt, std::nullopt, utc(8, 0, 0)),
                 SeanceChyba);
    // SetUp removes a directory tree, not a plain file, so a file left here would block the tests
    // that follow.
    QFile::remove(Cesty::nahravky());
}

TEST_F(SeanceTest, AFailedSaveKeepsTheOldFileAndIsLogged) {
    Seance s = plna();
    s.uloz();
    const QByteArray pred = prectiSoubor(s.metaURL());
    // JSON has no way to write NaN, so this makes the save fail without touching the disk. uloz
    // does not throw: the caller gets no error, and the log is where the failure shows.
    s.postup = std::numeric_limits<double>::quiet_NaN();
    s.uloz();
    EXPECT_EQ(prectiSoubor(s.metaURL()), pred);
    EXPECT_TRUE(test::TestovaciLog::cely().contains("Seance.uloz 20261118-143000: "));
}

// An identifier that is not one folder name reads nothing and writes
// nothing: no folder is made outside the recordings folder, nor a chain of
// folders inside it.
TEST_F(SeanceTest, IdsThatAreNoFolderNameNeitherReadNorWrite) {
    // A sibling of the recordings folder holding a complete record whose id matches the path used
    // to reach it. Refusal must therefore come from the form of the id, not from a missing file or
    // a mismatch.
    const QString venku = QDir::cleanPath(Cesty::nahravky() + QStringLiteral("/../venku"));
    zapisSoubor(venku + QStringLiteral("/meta.json"),
                R"({"id":"../venku","zacatek":"2026-11-18T13:30:00Z","zdroj":"mac","segmenty":[],"stav":"ceka"})");
    // The cases cover climbing out, a nested path, the parent, the recordings folder itself ("."
    // and the empty id) and a line break inside a name.
    for (const char* id : {"../venku", "../venku/vytvorena", "a/b", "..", ".", "", "a\nb"}) {
        SCOPED_TRACE(id);
        Seance s = plna();
        s.id = QString::fromUtf8(id);
        EXPECT_EQ(Seance::nacti(s.id), std::nullopt);
        s.uloz();
    }
    // If "../venku/vytvorena" were accepted, a new folder would appear in this listing.
    EXPECT_EQ(QDir(venku).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("meta.json")});
    EXPECT_TRUE(QDir(Cesty::nahravky()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(test::TestovaciLog::cely().contains(
        QStringLiteral("Seance.uloz: id nahrávky není název složky, nic nezapisuji")));
}

TEST_F(SeanceTest, AllListsNewestFirstAndSkipsStrays) {
    EXPECT_TRUE(Seance::vsechny().isEmpty());  // no recordings folder at all
    // The start times put the records in the order b, c, a. Sorting by id, in either direction,
    // would give something else, so the test can tell the two apart.
    for (const auto& [id, minuta] : {std::pair{"a", 10}, {"b", 30}, {"c", 20}}) {
        Seance s;
        s.id = QString::fromLatin1(id);
        s.zacatek = utc(10, minuta, 0);
        s.zdroj = QStringLiteral("mac");
        s.uloz();
    }
    // A folder without meta.json and a plain file are both passed over without an error.
    QDir(Cesty::nahravky()).mkdir(QStringLiteral("bez-meta"));
    zapisSoubor(Cesty::nahravky() + QStringLiteral("/.DS_Store"), "x");
    QStringList poradi;
    for (const Seance& s : Seance::vsechny()) {
        poradi << s.id;
    }
    EXPECT_EQ(poradi, QStringList({QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("a")}));
}

TEST_F(SeanceTest, LengthsFollowTheEndAndTheProcessingLimit) {
    Seance s;
    s.zacatek = utc(10, 0, 0);
    s.konec = utc(10, 10, 0);
    const struct {
        std::optional<double> zpracovatDo;
        double delkaObsahu;
    } pripady[] = {{std::nullopt, 600}, {30, 30}, {-5, 0}, {900, 600}};
    for (const auto& p : pripady) {
        s.zpracovatDo = p.zpracovatDo;
        EXPECT_EQ(s.delkaObsahu(), p.delkaObsahu);
    }
    // With no end stored, delka measures up to the time passed in. It is not cut at zero: a time
    // one minute before the start gives -60.
    s.konec.reset();
    EXPECT_EQ(s.delka(utc(10, 0, 42)), 42);
    EXPECT_EQ(s.delka(utc(10, 1, 0)), 60);
    EXPECT_EQ(s.delka(utc(9, 59, 0)), -60);
}

TEST_F(SeanceTest, FailureMessageComesFromTheStoredKind) {
    Seance s = plna();
    // plna stores "zvuk" as the kind and the ffmpeg text as the raw error. The sentence for the
    // user follows from the kind, while the raw text is passed on unchanged as details. The space
    // after "V" is a non-breaking one, so a plain space would not match.
    EXPECT_EQ(ChyboveHlasky::prepis(s).veta,
              QStringLiteral(
                  "Přepis se nepovedl. V\u00A0nahrávce chybí zvuk, nebo je soubor poškozený."));
    EXPECT_EQ(ChyboveHlasky::prepis(s).podrobnosti, QStringLiteral("ffmpeg selhal"));
}

}  // namespace
}  // namespace kvelo
