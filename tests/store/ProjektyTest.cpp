/*
 * Checks how the project list in projekty.json is read, repaired, completed and written, and how a
 * colour is parsed from hex text. The tests put raw bytes on disk, call Projekty and then compare
 * the returned list, the bytes left in the file and the backups beside it. Reading has three
 * outcomes that later writes depend on: a whole list, an incomplete one with entries dropped, and
 * an unreadable file. The tests share one support folder on disk, so the fixture has to clear it
 * before each of them.
 */
#include "store/Projekty.h"

#include "PlnyDisk.h"
#include "Pripravky.h"
#include "TestovaciLog.h"

#include "core/Cesty.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kvelo {
namespace {

using Projekty::ProjektyChyba;

using test::prectiSoubor;
using test::zapisSoubor;

// Bypasses Projekty::uloz, so a test can plant content that the writer itself would not produce.
void zapis(const QByteArray& obsah) {
    zapisSoubor(Cesty::projektyJSON(), obsah);
}

// Sorting by name matters to the callers: a backup name that is a prefix of another comes first,
// so a "-2" name follows its base.
QStringList zalohy() {
    return QDir(Cesty::podpora())
        .entryList({QStringLiteral("projekty.json.poskozeny-*")}, QDir::Files, QDir::Name);
}

// Replacing a file by renaming a new one over it changes the inode even when the bytes are equal,
// which a comparison of contents would miss. If stat fails, the zeroed struct makes this return 0.
ino_t inode() {
    struct stat info {};
    ::stat(QFile::encodeName(Cesty::projektyJSON()).constData(), &info);
    return info.st_ino;
}

// The initialiser is positional: name, description, keywords, colour, optional slozkaZORV, pinned,
// confidential. Reordering the fields of Projekt could swap the two flags without a compile error.
Projekt projekt(const QString& nazev, bool duverny = false) {
    return {nazev, QString(), {}, QStringLiteral("#4D9BFF"), std::nullopt, false, duverny};
}

// Every test starts with a support folder without a project list or backups.
class ProjektyTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(Cesty::podpora()).mkpath(QStringLiteral("."));
        QFile::remove(Cesty::projektyJSON());
        for (const QString& z : zalohy()) {
            QFile::remove(Cesty::podpora() + u'/' + z);
        }
    }
};

TEST_F(ProjektyTest, MissingOrBlankFileBecomesAnEmptyList) {
    // The order of these calls matters. nactiSoubor and nactiBezZapisu must run while the file is
    // still missing, because nacti creates it with "[]".
    EXPECT_EQ(Projekty::nactiSoubor(), std::nullopt);
    EXPECT_TRUE(Projekty::nactiBezZapisu().isEmpty());
    EXPECT_FALSE(QFile::exists(Cesty::projektyJSON()))
        << "the reading that must not wait writes nothing";
    EXPECT_TRUE(Projekty::nacti().isEmpty());
    EXPECT_EQ(prectiSoubor(Cesty::projektyJSON()), QByteArray("[]"));
    const auto soubor = Projekty::nactiSoubor();
    ASSERT_TRUE(soubor);
    EXPECT_TRUE(soubor->uplne);
    EXPECT_TRUE(soubor->projekty.isEmpty());

    // Whitespace alone counts as no file, not as damage, so nacti replaces it with "[]" and makes
    // no backup.
    zapis(" \n\t\n");
    EXPECT_EQ(Projekty::nactiSoubor(), std::nullopt);
    EXPECT_TRUE(Projekty::nacti().isEmpty());
    EXPECT_EQ(prectiSoubor(Cesty::projektyJSON()), QByteArray("[]"));
    EXPECT_TRUE(zalohy().isEmpty());
}

TEST_F(ProjektyTest, WritesTheFixedByteLayout) {
    Projekt p{QStringLiteral("Práce/Klient"),
              QStringLiteral("Porady"),
              {QStringLiteral("smlouva")},
              QStringLiteral("#FF6B5B"),
              QStringLiteral("a/b"),
              true,
              false};
    // The file keeps the caller's order, here "Práce/Klient" before "Ahoj"; sorting happens on
    // reading. An unset slozkaZORV leaves its key out, while empty keywords and an empty
    // description are still written.
    Projekty::uloz({p, projekt(QStringLiteral("Ahoj"))});
    EXPECT_EQ(QString::fromUtf8(prectiSoubor(Cesty::projektyJSON())), QStringLiteral(R"([
  {
    "barva" : "#FF6B5B",
    "duverny" : false,
    "klicovaSlova" : [
      "smlouva"
    ],
    "nazev" : "Práce\/Klient",
    "popis" : "Porady",
    "pripnuty" : true,
    "slozkaZORV" : "a\/b"
  },
  {
    "barva" : "#4D9BFF",
    "duverny" : false,
    "klicovaSlova" : [],
    "nazev" : "Ahoj",
    "popis" : "",
    "pripnuty" : false
  }
])"));
    // Read back sorted by name.
    EXPECT_EQ(Projekty::nacti(), QList<Projekt>({projekt(QStringLiteral("Ahoj")), p}));
    EXPECT_EQ(Projekty::nactiBezZapisu(), Projekty::nacti());
}

TEST_F(ProjektyTest, DamagedEntriesAreDroppedAndTheRestDefaulted) {
    // Eight entries go in and four come out. The last four are dropped because the name is blank,
    // not text or missing, or because the entry is no object.
    zapis(R"([
        {"nazev": "  Porada  "},
        {"nazev": "Klient", "klicovaSlova": "a, b,, c ", "duverny": "ano", "pripnuty": null},
        {"nazev": "Tým", "klicovaSlova": ["x", 1], "duverny": null, "barva": 5, "popis": 7},
        {"nazev": "Veřejný", "duverny": false, "pripnuty": true, "slozkaZORV": 3},
        {"nazev": "   "},
        {"nazev": 5, "duverny": true},
        "Projekt",
        {"popis": "bez názvu"}
    ])");
    const auto soubor = Projekty::nactiSoubor();
    ASSERT_TRUE(soubor);
    // Dropped entries make the list incomplete, but the file still parsed as an array, so it does
    // not count as unreadable.
    EXPECT_FALSE(soubor->uplne);
    EXPECT_FALSE(soubor->necitelny);
    ASSERT_EQ(soubor->projekty.size(), 4);

    const Projekt& porada = soubor->projekty[0];
    EXPECT_EQ(porada.nazev, QStringLiteral("Porada"));
    EXPECT_EQ(porada.popis, QString());
    EXPECT_TRUE(porada.klicovaSlova.isEmpty());
    EXPECT_FALSE(porada.pripnuty);
    EXPECT_FALSE(porada.duverny);
    // P+o+r+a+d+a = 80+111+114+97+100+97 = 599, and 599 % 12 = 11.
    EXPECT_EQ(porada.barva, Projekty::paleta().at(11));

    const Projekt& klient = soubor->projekty[1];
    // Keywords given as one text are split at commas, trimmed, and emptied of blank parts: "a, b,,
    // c " gives a, b, c.
    EXPECT_EQ(klient.klicovaSlova,
              QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_TRUE(klient.duverny);  // a damaged flag counts as confidential
    EXPECT_FALSE(klient.pripnuty);

    const Projekt& tym = soubor->projekty[2];
    // One item that is not text discards the whole keyword array, so the valid "x" is lost too.
    EXPECT_TRUE(tym.klicovaSlova.isEmpty());
    EXPECT_TRUE(tym.duverny);
    EXPECT_TRUE(tym.barva.startsWith(u'#'));
    EXPECT_EQ(tym.popis, QString());

    const Projekt& verejny = soubor->projekty[3];
    EXPECT_FALSE(verejny.duverny);
    EXPECT_TRUE(verejny.pripnuty);
    EXPECT_EQ(verejny.slozkaZORV, std::nullopt);
}

TEST_F(ProjektyTest, IncompleteFileIsBackedUpOncePerDistinctContent) {
    const QByteArray poskozeny = R"([{"nazev": "A"}, {"nazev": ""}])";
    zapis(poskozeny);
    EXPECT_EQ(Projekty::nacti().size(), 1);
    // The second read meets the same bytes and must not add another backup.
    EXPECT_EQ(Projekty::nacti().size(), 1);
    ASSERT_EQ(zalohy().size(), 1);
    EXPECT_EQ(prectiSoubor(Cesty::podpora() + u'/' + zalohy().first()), poskozeny);
    EXPECT_EQ(prectiSoubor(Cesty::projektyJSON()), poskozeny);  // reading never rewrites it

    zapis(R"([{"nazev": "B"}, 42])");
    Projekty::nacti();
    const QStringList obe = zalohy();
    ASSERT_EQ(obe.size(), 2);
    // Within one second the second name gets "-2" after the time.
    if (obe[0].size() != obe[1].size()) {
        // Equal lengths mean that the clock moved on between the two backups and no suffix was
        // needed, so this check applies only when the lengths differ.
        EXPECT_TRUE(obe[1].startsWith(obe[0]) && obe[1].endsWith(QStringLiteral("-2")));
    }
    EXPECT_TRUE(test::TestovaciLog::cely().contains(
        "Projekty: projekty.json nejde celý přečíst, soubor se nepřepisuje. "
        "Záloha: projekty.json.poskozeny-"));
}

TEST_F(ProjektyTest, UnreadableFileIsNeverReplacedByADerivedList) {
    // These faults spoil the file as a whole, so no single entry can be rescued from it. 1e999
    // belongs here because it overflows a double. The invalid byte sits in an ordinary literal
    // between raw ones, since a raw literal would keep "\xff" as four characters.
    const struct {
        const char* vada;
        QByteArray obsah;
    } pripady[] = {
        {"broken JSON", R"([{"nazev": "Tajné", "duverny": true},])"},
        {"truncated", R"([{"nazev": "Tajné", "duv)"},
        {"an object", R"({"nazev": "Tajné", "duverny": true})"},
        {"a number", "12"},
        {"invalid UTF-8", QByteArray(R"([{"nazev": "Taj)") + "\xff" + R"(", "duverny": true}])"},
        {"a huge number", R"([{"nazev": "A", "duverny": 1e999}])"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.vada);
        // Clears the previous case's file and backup, without which the count of one backup below
        // would fail from the second case on.
        SetUp();
        zapis(p.obsah);
        const auto soubor = Projekty::nactiSoubor();
        ASSERT_TRUE(soubor);
        EXPECT_TRUE(soubor->necitelny);
        EXPECT_TRUE(Projekty::nacti().isEmpty());

        // dopln leaves an unreadable file alone without throwing, whereas uloz throws, because its
        // caller must learn that the list was not stored.
        Projekty::dopln({projekt(QStringLiteral("Nový"))});
        try {
            Projekty::uloz({projekt(QStringLiteral("Tajné"))});
            ADD_FAILURE() << "the write was taken as done";
        } catch (const ProjektyChyba& e) {
            EXPECT_EQ(e.druh(), ProjektyChyba::Druh::necitelny);
        }
        EXPECT_EQ(prectiSoubor(Cesty::projektyJSON()), p.obsah);
        EXPECT_EQ(zalohy().size(), 1);
    }
}

TEST_F(ProjektyTest, WritingAnIncompleteListKeepsConfidentialFlags) {
    // The blank third name makes the file incomplete, and that is what makes uloz carry stored
    // confidential flags over to the caller's entries.
    zapis(R"([{"nazev": "Tajné", "duverny": true}, {"nazev": "Volné"}, {"nazev": ""}])");
    // The caller's copy predates the flag.
    Projekty::uloz({projekt(QStringLiteral("Tajne\u0301")), projekt(QStringLiteral("Tajné")),
                    projekt(QStringLiteral("Volné")), projekt(QStringLiteral("Nový"))});
    const auto soubor = Projekty::nactiSoubor();
    ASSERT_TRUE(soubor);
    EXPECT_TRUE(soubor->uplne);
    ASSERT_EQ(soubor->projekty.size(), 4);
    EXPECT_TRUE(soubor->projekty[0].duverny);  // canonically equal name
    EXPECT_TRUE(soubor->projekty[1].duverny);
    EXPECT_FALSE(soubor->projekty[2].duverny);
    EXPECT_FALSE(soubor->projekty[3].duverny);
    EXPECT_EQ(zalohy().size(), 1);

    // Once the file is whole again, the flag can be cleared.
    Projekty::uloz({projekt(QStringLiteral("Tajné"))});
    EXPECT_FALSE(Projekty::nactiSoubor()->projekty[0].duverny);
}

TEST_F(ProjektyTest, AFailedWriteReachesTheCaller) {
    Projekty::uloz({projekt(QStringLiteral("Starý"))});
    const QByteArray pred = prectiSoubor(Cesty::projektyJSON());
    // Stays empty if uloz does not throw, so the comparison below fails in that case as well.
    std::optional<ProjektyChyba::Druh> druh;
    try {
        // Lives inside the try block, so it is destroyed before the old file is read back.
        const test::PlnyDisk plny;
        Projekty::uloz({projekt(QStringLiteral("Nový"))});
    } catch (const ProjektyChyba& e) {
        druh = e.druh();
    }
    EXPECT_EQ(druh, ProjektyChyba::Druh::zapis);
    EXPECT_EQ(prectiSoubor(Cesty::projektyJSON()), pred);
}

TEST_F(ProjektyTest, CompletingAddsOnlyNewNames) {
    Projekty::uloz({projekt(QStringLiteral("Tajné"), true)});
    const ino_t pred = inode();
    // A decomposed "é" is the same name.
    Projekty::dopln({projekt(QStringLiteral("Tajne\u0301"))});
    EXPECT_EQ(inode(), pred);  // nothing new, nothing written

    Projekty::dopln({projekt(QStringLiteral("B")), projekt(QStringLiteral("Tajné")),
                     projekt(QStringLiteral("B"))});
    const auto soubor = Projekty::nactiSoubor();
    ASSERT_TRUE(soubor);
    QStringList nazvy;
    for (const Projekt& p : soubor->projekty) {
        nazvy << p.nazev;
    }
    // New names are compared with those already in the file, not with each other, so both "B"
    // entries are added. The incoming "Tajné" is skipped, and the stored one keeps its flag.
    EXPECT_EQ(nazvy,
              QStringList({QStringLiteral("Tajné"), QStringLiteral("B"), QStringLiteral("B")}));
    EXPECT_TRUE(soubor->projekty[0].duverny);

    zapis(R"([{"nazev": "A"}, {"nazev": null}])");
    // Unlike uloz, dopln does not write over an incomplete file: "C" is not added and the bytes
    // stay as they were.
    Projekty::dopln({projekt(QStringLiteral("C"))});
    EXPECT_EQ(prectiSoubor(Cesty::projektyJSON()),
              QByteArray(R"([{"nazev": "A"}, {"nazev": null}])"));
}

// Each pair of digits is divided by 255: 4d is 77, 9b is 155 and ff gives 1, with alpha fixed at
// 1. The "#" is optional and spaces or tabs around the text are ignored, but a trailing newline is
// refused.
TEST(Barva, ReadsSixHexDigitsOnly) {
    const struct {
        QString text;
        std::optional<Barva> barva;
    } pripady[] = {
        {QStringLiteral(" #4d9bff"), Barva{77 / 255.0, 155 / 255.0, 1, 1}},
        {QStringLiteral("\tFF6B5B "), Barva{1, 107 / 255.0, 91 / 255.0, 1}},
        {QStringLiteral("#4d9bf"), std::nullopt},
        {QStringLiteral("#4d9bff00"), std::nullopt},
        {QStringLiteral("#ghijkl"), std::nullopt},
        {QStringLiteral("#4d9bff\n"), std::nullopt},
        {QStringLiteral("##4d9bff"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.text.toStdString());
        EXPECT_EQ(Barva::zHex(p.text), p.barva);
    }
}

}  // namespace
}  // namespace kvelo
