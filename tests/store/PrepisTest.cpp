/*
 * Checks the transcript file: a front matter between two --- lines, a title heading and a body of
 * time-stamped paragraphs. Records are written with markdown() and parsed again, and hand-written
 * headers are parsed to fix the fallbacks for values that are absent or damaged. The fixture tests
 * then load real files, whole or only to the end of the header, and require both ways to agree.
 * Dates depend on the local zone, so tests that need a certain one set it for their own duration.
 * The last test swaps in a substitute store, which is process-wide and has to be replaced again
 * before the test can end.
 */
#include "store/HlavickyCache.h"
#include "store/OdNejnovejsich.h"
#include "store/Prepis.h"

#include "Pripravky.h"
#include "TestovaciDomov.h"
#include "koren/Zapoj.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

namespace kvelo {
namespace {

using test::u;

// Runs a test in a given local time zone and restores the previous one.
class MistniCas {
public:
    // An unset TZ and an empty one mean different things but read the same through qgetenv, so
    // whether it was set is kept separately.
    explicit MistniCas(const char* zona)
        : puvodni_(qgetenv("TZ")), mel_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", zona);
        // The C library takes over the new TZ with this call; setting the variable alone may leave
        // the old zone in use.
        tzset();
    }
    // Runs also when an ASSERT leaves the test early, so the zone does not leak into later tests
    // of the process.
    ~MistniCas() {
        if (mel_) {
            qputenv("TZ", puvodni_);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

private:
    QByteArray puvodni_;
    bool mel_;
};

QString knihovna() {
    return test::TestovaciDomov::aktualni().knihovna();
}

QString vKnihovne(const char* cesta) {
    return knihovna() + QLatin1Char('/') + u(cesta);
}

// A transcript file made of a front matter and a body.
QString soubor(const char* hlavicka, const char* telo = "Text.") {
    // The header text must end with its own line end, because the closing marker follows directly.
    return u("---\n") + u(hlavicka) + u("---\n\n") + u(telo) + u("\n");
}

// The default path supplies what a header may lack: the project Práce from the folder and the
// title Porada from the file name.
std::optional<Prepis> precti(const QString& text,
                             const QString& url = vKnihovne("Práce/2026-11-18 1430 Porada.md")) {
    return Prepis::parsuj(text, url);
}

// A record with every field filled in and with values that are awkward to write: a colon and a
// slash in the title, quotes in a name, a line break in a paragraph, a fraction of a second and an
// unknown indented line.
Prepis uplny() {
    Prepis p;
    p.id = u("20261118-143000-2");
    p.nazev = u("Test: název / lomítko");
    p.projekt = u("Práce");
    p.datum = QDateTime(QDate(2026, 11, 18), QTime(14, 30, 15));
    p.delka = 3726;
    p.zdroj = u("iphone");
    p.aplikace = u("Zoom");
    p.popis = u("Plán rozpočtu");
    p.mluvci = {u("Já"), u("Ostatní"), u("Jan \"Honza\" Novák")};
    p.telo = telo(
        {{0, 4, u("Já"), u("Dobrý den.")}, {1, 3725.9, u("Ostatní"), u("Ahoj,\ndruhý řádek.")}});
    p.navic = {u("jazyk: cs"), u("  varianta: b")};
    return p;
}

TEST(Prepis, WritesEveryFieldAndReadsItBack) {
    MistniCas praha("Europe/Prague");
    const Prepis p = uplny();
    // The title is quoted because of its colon, while the plain values are not; speakers are
    // quoted in any case. The unknown lines follow the speakers unchanged, and November in Prague
    // gives the offset +01:00.
    const QString ocekavany = u(R"(---
id: 20261118-143000-2
nazev: "Test: název / lomítko"
projekt: Práce
datum: 2026-11-18T14:30:15+01:00
delka: 3726
zdroj: iphone
aplikace: Zoom
popis: Plán rozpočtu
mluvci: ["Já", "Ostatní", "Jan \"Honza\" Novák"]
jazyk: cs
  varianta: b
---

# Test: název / lomítko

**[00:00:04] Já:** Dobrý den.

**[01:02:05] Ostatní:** Ahoj,
druhý řádek.
)");
    EXPECT_EQ(p.markdown(), ocekavany);

    const QString url = vKnihovne("Práce/2026-11-18 1430 Test - název - lomítko.md");
    const auto precteny = Prepis::parsuj(p.markdown(), url);
    ASSERT_TRUE(precteny);
    // Reading adds just two things to what was written: the path and the snapshot of the content
    // as it was read.
    Prepis ocekavanyZaznam = p;
    ocekavanyZaznam.url = url;
    ocekavanyZaznam.zaklad = p.otisk();
    EXPECT_EQ(*precteny, ocekavanyZaznam);
    // The second time was 3725.9 s, but the text holds whole seconds: 01:02:05 is 3725.
    EXPECT_EQ(precteny->odstavce(),
              (QList<Odstavec>{{0, 4, u("Já"), u("Dobrý den.")},
                               {1, 3725, u("Ostatní"), u("Ahoj,\ndruhý řádek.")}}));
}

// The store lists the newest first by each date's instant, those of one
// date in their order, also where summer time begins or ends between them and
// the local hour repeats; a date that is not valid goes last.
TEST(Prepis, SortsNewestFirstAcrossSummerTime) {
    MistniCas praha("Europe/Prague");
    QList<QDateTime> data;
    // Eight half-hour steps from 0:30 run over the change of the clocks on both days. Each instant
    // is added twice, so the order of equal dates is tested as well.
    for (const QDateTime& zacatek : {QDateTime(QDate(2024, 3, 31), QTime(0, 30)),
                                     QDateTime(QDate(2024, 10, 27), QTime(0, 30))}) {
        for (int pul = 0; pul < 8; ++pul) {
            data.append(zacatek.addSecs(pul * 1800));
            data.append(zacatek.addSecs(pul * 1800));
        }
    }
    data.append(QDateTime());
    data.append(QDateTime(QDate(2023, 6, 1), QTime(12, 0), Qt::UTC));
    // This is 0:15 UTC, or 2:15 summer time in Prague, and belongs between the steps at 0:00 and
    // 0:30 UTC. Sorting by its own clock reading of 1:15 would misplace it.
    data.append(QDateTime(QDate(2024, 10, 27), QTime(1, 15), Qt::OffsetFromUTC, 3600));
    // Reversing and rotating leaves an input that is sorted neither way.
    std::reverse(data.begin(), data.end());
    std::rotate(data.begin(), data.begin() + 7, data.end());

    using Polozka = std::pair<QDateTime, int>;
    QList<Polozka> polozky;
    // The index makes equal dates distinguishable, so a sort that swaps them fails the comparison.
    for (int i = 0; i < data.size(); ++i) {
        polozky.append({data[i], i});
    }
    // The expected order comes from a plain stable sort on QDateTime, which compares instants and
    // puts an invalid date below valid ones.
    QList<Polozka> ocekavane = polozky;
    std::stable_sort(ocekavane.begin(), ocekavane.end(),
                     [](const Polozka& a, const Polozka& b) { return a.first > b.first; });
    seradOdNejnovejsich(polozky, [](const Polozka& p) -> const QDateTime& { return p.first; });
    EXPECT_EQ(polozky, ocekavane);
    EXPECT_FALSE(polozky.last().first.isValid());
}

TEST(Prepis, WritesUtcDatesWithZAndCleansValues) {
    MistniCas utc("UTC");
    Prepis p;
    p.id = u("20261118-143000");
    // Each line end, \r\n included, becomes one space and the ends are trimmed, so the title
    // cannot break out of its header line.
    p.nazev = u("  první\r\ndruhý\rtřetí\n ");
    // The 700 ms are cut off, not rounded up to second 16.
    p.datum = QDateTime(QDate(2026, 11, 18), QTime(14, 30, 15, 700));
    p.delka = std::numeric_limits<double>::quiet_NaN();
    // An optional field that is blank after cleaning is left out, whereas projekt and zdroj are
    // written as empty quotes.
    p.aplikace = u(" \n ");
    p.popis = u("");
    // Blank speakers are dropped, leaving only Eva.
    p.mluvci = {u(""), u(" \n"), u("Eva")};
    p.telo = u("\n\n  ");
    EXPECT_EQ(p.markdown(), u(R"(---
id: 20261118-143000
nazev: první druhý třetí
projekt: ""
datum: 2026-11-18T14:30:15Z
delka: 0
zdroj: ""
mluvci: ["Eva"]
---

# první druhý třetí


)"));
    const auto precteny = precti(p.markdown());
    ASSERT_TRUE(precteny);
    EXPECT_EQ(precteny->datum, QDateTime(QDate(2026, 11, 18), QTime(14, 30, 15), Qt::UTC));
    // An empty source reads back as the default, so this field does not survive the round trip
    // unchanged.
    EXPECT_EQ(precteny->zdroj, u("mac"));
    EXPECT_EQ(precteny->aplikace, std::nullopt);
    EXPECT_EQ(precteny->popis, std::nullopt);
    EXPECT_EQ(precteny->telo, QString());
}

TEST(Prepis, WritesLengthsInWholeSeconds) {
    // Halves are rounded away from zero: 59.5 gives 60 and -2.5 gives -3. A result of zero carries
    // no minus sign, infinity becomes 0, and a large value is written in full digits without an
    // exponent.
    const struct {
        double delka;
        const char* zapsano;
    } pripady[] = {
        {59.5, "60"},
        {59.4, "59"},
        {-0.4, "0"},
        {-2.5, "-3"},
        {0, "0"},
        {std::numeric_limits<double>::infinity(), "0"},
        {1e12 + 0.5, "1000000000001"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.zapsano);
        Prepis prepis = uplny();
        prepis.delka = p.delka;
        // The line ends on both sides make the whole line match, so "0" cannot be found inside a
        // longer number.
        EXPECT_TRUE(prepis.markdown().contains(u("\ndelka: ") + u(p.zapsano) + u("\n")));
    }
}

TEST(Prepis, RejectsFilesWithoutMarkersOrValidId) {
    // Each text breaks one condition: the marker on the very first line, a closing marker, an id,
    // or the id's form. The id also names the recording's folder, so one containing a path must
    // not pass. Digits before the underscore rule out plaud-123_abc, while plaud-abc_X12 in the
    // next test is valid.
    const QString pripady[] = {
        QString(),
        u("\n---\nid: 20261118-143000\n---\nText\n"),                // first line empty
        QChar(0xFEFF) + u("---\nid: 20261118-143000\n---\nText\n"),  // byte-order mark
        u("---\nid: 20261118-143000\nnazev: bez konce\n\nText\n"),
        u("---\nnazev: bez id\n---\nText\n"),
        u("---\nid: 20261118-1430\n---\n"),
        u("---\nid: \n---\n"),
        u("---\nid: 20261118-143000-\n---\n"),
        u("---\nid: 20261118-143000-ab_c\n---\n"),
        u("---\nid: plaud-123_abc\n---\n"),
        u("---\nid: ../../20261118-143000\n---\n"),
    };
    for (const QString& text : pripady) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(precti(text));
    }
}

TEST(Prepis, AcceptsIdentifiersOfRecordingsAndImports) {
    for (const char* id : {"20261118-143000", "20261118-143000-2", "20261118-143000-2-icloud1a2b",
                           "plaud-abc_X12", "20261118-143000-Ab9"}) {
        SCOPED_TRACE(id);
        // The check on its own and the parser must agree on what an id is.
        EXPECT_TRUE(Prepis::platneId(u(id)));
        EXPECT_TRUE(precti(soubor((std::string("id: ") + id + "\n").c_str())));
    }
    // In many regular expressions $ also matches before a final line end; the id has to match to
    // its very last character.
    EXPECT_FALSE(Prepis::platneId(u("20261118-143000\n")));
    EXPECT_FALSE(Prepis::platneId(u("２０２６１１１８-143000")));  // full-width digits

    // An id longer than any Kvelo writes is a damaged or planted field: the
    // file is no transcript, so the id is never repeated in lists, answers
    // and journal records.
    const auto idDelky = [](qsizetype delka, const QString& zacatek) {
        // The wanted length includes the prefix, so both forms of id are tested exactly at the
        // limit and one character over it.
        return zacatek + QString(delka - zacatek.size(), QLatin1Char('a'));
    };
    for (const QString& zacatek : {u("20261118-143000-"), u("plaud-of_")}) {
        SCOPED_TRACE(zacatek.toStdString());
        EXPECT_TRUE(Prepis::platneId(idDelky(Prepis::nejdelsiId, zacatek)));
        EXPECT_FALSE(Prepis::platneId(idDelky(Prepis::nejdelsiId + 1, zacatek)));
        const QString dlouhe = idDelky(60000, zacatek);
        EXPECT_FALSE(Prepis::platneId(dlouhe));
        EXPECT_FALSE(precti(soubor((u("id: ") + dlouhe + u("\n")).toUtf8().constData())));
    }
}

TEST(Prepis, ReadsWindowsLineEndsAndLooseMarkers) {
    const QString lf = soubor("id: 20261118-143000\nnazev: Porada\nmluvci: [Já]\n",
                              "**[00:00:01] Já:** Ahoj\n\n**[00:00:02] Já:** Čau");
    QString crlf = lf;
    crlf.replace(u("\n"), u("\r\n"));
    const auto zLf = precti(lf);
    const auto zCrlf = precti(crlf);
    ASSERT_TRUE(zLf && zCrlf);
    // Line ends must leave no trace in the record, neither in the header values nor between
    // paragraphs.
    EXPECT_EQ(*zLf, *zCrlf);

    // White space around a marker is ignored, and the body may start right after it without a
    // blank line or a title.
    const auto volne = precti(u("---  \nid: 20261118-143000\n\t--- \nText"));
    ASSERT_TRUE(volne);
    EXPECT_EQ(volne->telo, u("Text"));
}

TEST(Prepis, KeepsUnknownLinesVerbatimAfterTheSpeakers) {
    // What survives depends on the place: the comment before the known keys is kept, the one after
    // nazev is dropped, and blank lines vanish. Indented lines stay with the unknown key above
    // them, in their original spelling.
    const auto p = precti(soubor(R"(

# poznámka před klíči
id: 20261118-143000
jazyk: cs
  varianta: "b"
  - položka
nazev: Porada
# komentář po známém klíči se zahazuje
"vlastni:klic": hodnota
bez dvojtečky
mluvci: [Já]

)"));
    ASSERT_TRUE(p);
    const QStringList navic = {u("# poznámka před klíči"),     u("jazyk: cs"),
                               u("  varianta: \"b\""),         u("  - položka"),
                               u("\"vlastni:klic\": hodnota"), u("bez dvojtečky")};
    EXPECT_EQ(p->navic, navic);
    EXPECT_EQ(p->nazev, u("Porada"));
    // Writing moves the kept lines behind the speakers but keeps their order.
    EXPECT_TRUE(
        p->markdown().contains(u("mluvci: [\"Já\"]\n") + navic.join(u("\n")) + u("\n---\n")));
}

TEST(Prepis, ReadsHandWrittenValues) {
    // The last of repeated keys wins. A # ends a value only after a closing quote, since in plain
    // text it belongs to the title. Values over several lines, with > as well as |, are joined by
    // single spaces, and blank or comment lines inside them are skipped.
    const struct {
        const char* hlavicka;
        const char* pole;
        QString ocekavano;
    } pripady[] = {
        {"nazev: Schůzka: plán na rok\n", "nazev", u("Schůzka: plán na rok")},
        {"nazev: \"První\"\nnazev: Druhý\n", "nazev", u("Druhý")},
        {"nazev:Bez mezery  # není komentář\n", "nazev", u("Bez mezery  # není komentář")},
        {"nazev: 'Jeho ''slovo'''  # komentář\n", "nazev", u("Jeho 'slovo'")},
        {"nazev: \"\"\n", "nazev", u("Porada")},  // falls back to the file name
        {"popis: >\n  první řádek\n\n  # komentář\n  druhý řádek\n", "popis",
         u("první řádek druhý řádek")},
        {"popis: |\n  první\n  druhý\n", "popis", u("první druhý")},
        {"popis: začátek\n  pokračování\n", "popis", u("začátek pokračování")},
        {"popis: \"uvozovky\n  přes řádky\"\n", "popis", u("uvozovky přes řádky")},
        {"zdroj:\n", "zdroj", u("mac")},
        {"zdroj: plaud\n", "zdroj", u("plaud")},
        {"aplikace:\n", "aplikace", QString()},
        {"projekt: Jiný\n", "projekt", u("Práce")},  // the folder decides
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.hlavicka);
        const auto prepis =
            precti(soubor((std::string("id: 20261118-143000\n") + p.hlavicka).c_str()));
        ASSERT_TRUE(prepis);
        const QString pole = u(p.pole);
        // The text <nic> marks a field without a value, so the case "aplikace:" proves that an
        // empty line gives an empty string and not an absent field.
        const QString hodnota = pole == u("nazev")      ? prepis->nazev
                                : pole == u("popis")    ? prepis->popis.value_or(u("<nic>"))
                                : pole == u("zdroj")    ? prepis->zdroj
                                : pole == u("aplikace") ? prepis->aplikace.value_or(u("<nic>"))
                                                        : prepis->projekt;
        EXPECT_EQ(hodnota, p.ocekavano);
    }
}

TEST(Prepis, ReadsSpeakerListsInEveryForm) {
    // Lists in brackets, separated by commas or with one item per line give the same kind of
    // result. Empty items and comments add no speaker, an unclosed quote stays in the name, and a
    // repeated key replaces the earlier list.
    const struct {
        const char* hlavicka;
        QStringList mluvci;
    } pripady[] = {
        {"mluvci: [\"Já\", \"Ostatní\"]\n", {u("Já"), u("Ostatní")}},
        {"mluvci: Jana, Petr\n", {u("Jana"), u("Petr")}},
        {"mluvci:\n  - Jana\n  - \"Petr \\u010C\"\n  -\n  # komentář\n", {u("Jana"), u("Petr Č")}},
        {"mluvci:\n  - 'neuzavřeno\n", {u("'neuzavřeno")}},
        {"mluvci: [Jana]\nmluvci: [Eva]\n", {u("Eva")}},
        {"mluvci: []\n", {}},
        {"", {}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.hlavicka);
        const auto prepis =
            precti(soubor((std::string("id: 20261118-143000\n") + p.hlavicka).c_str()));
        ASSERT_TRUE(prepis);
        EXPECT_EQ(prepis->mluvci, p.mluvci);
    }
}

TEST(Prepis, ReadsDatesAndFallsBackToTheIdentifier) {
    MistniCas praha("Europe/Prague");
    // A date without an offset is meant in local time, one with an offset as an exact instant; the
    // two helpers build the expected values accordingly.
    const auto mistni = [](int d, int h, int m, int s, int ms = 0) {
        return QDateTime(QDate(2026, 11, d), QTime(h, m, s, ms));
    };
    const auto utc = [](int d, int h, int m, int s, int ms = 0) {
        return QDateTime(QDate(2026, 11, d), QTime(h, m, s, ms), Qt::UTC);
    };
    // The id below carries 17 November 9:05:07, a day before the dates in the table, so a fallback
    // cannot be mistaken for a parsed date. With an offset, 14:30:00.250-05:00 is 19:30:00.250
    // UTC. 30 February is refused, not moved into March.
    const struct {
        const char* hlavicka;
        QDateTime datum;
    } pripady[] = {
        {"datum: 2026-11-18T14:30:00+01:00\n", utc(18, 13, 30, 0)},
        {"datum: 2026-11-18T14:30:00Z\n", utc(18, 14, 30, 0)},
        {"datum: 2026-11-18T14:30:00.250-05:00\n", utc(18, 19, 30, 0, 250)},
        {"datum: 2026-11-18T14:30:00\n", mistni(18, 14, 30, 0)},
        {"datum: 2026-11-18T14:30\n", mistni(18, 14, 30, 0)},
        {"datum: \"2026-11-18 14:30:05\"\n", mistni(18, 14, 30, 5)},
        {"datum: 2026-11-18 14:30\n", mistni(18, 14, 30, 0)},
        {"datum: 2026-11-18\n", mistni(18, 0, 0, 0)},
        // Unparsable dates: the identifier's time stamp.
        {"datum: včera\n", mistni(17, 9, 5, 7)},
        {"datum: 2026-02-30\n", mistni(17, 9, 5, 7)},
        {"datum: 2026-11-18T25:00:00Z\n", mistni(17, 9, 5, 7)},
        {"", mistni(17, 9, 5, 7)},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.hlavicka);
        const auto prepis =
            precti(soubor((std::string("id: 20261117-090507-x\n") + p.hlavicka).c_str()));
        ASSERT_TRUE(prepis);
        EXPECT_EQ(prepis->datum, p.datum);
    }
    // An identifier whose time stamp is no date gives the distant past.
    const auto stary = precti(soubor("id: 20261399-990000\n"));
    ASSERT_TRUE(stary);
    // The id has the right shape, but month 13 is no date, so the fallback of the fallback is year
    // 1; an imported id without any time stamp ends there too.
    EXPECT_EQ(stary->datum.date().year(), 1);
    const auto importovany = precti(soubor("id: plaud-abc_1\n"));
    ASSERT_TRUE(importovany);
    EXPECT_EQ(importovany->datum.date().year(), 1);

    // Saved and read again, an undated transcript keeps exactly its date:
    // Prague's offset then had seconds, which the written text cannot hold.
    const auto znovu = precti(importovany->markdown());
    ASSERT_TRUE(znovu);
    EXPECT_EQ(znovu->datum, importovany->datum);
    // Writing the record that was read back must give the same text, or repeated saving would keep
    // changing the file.
    EXPECT_EQ(znovu->markdown(), importovany->markdown());
}

TEST(Prepis, ReadsLengths) {
    // A fraction is kept when read, although writing rounds it. The word nan would convert to a
    // number that is not equal even to itself, so it has to become 0.
    const struct {
        const char* hlavicka;
        double delka;
    } pripady[] = {
        {"delka: 3725\n", 3725},
        {"delka: 59.5\n", 59.5},
        {"delka: hodina\n", 0},
        {"delka: nan\n", 0},
        {"", 0},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.hlavicka);
        const auto prepis =
            precti(soubor((std::string("id: 20261118-143000\n") + p.hlavicka).c_str()));
        ASSERT_TRUE(prepis);
        EXPECT_EQ(prepis->delka, p.delka);
    }
}

TEST(Prepis, TakesProjectAndTitleFromTheFilesPlace) {
    const QString text = soubor("id: 20261118-143000\n");
    // The first folder below the library is the project, however deep the file lies, and a file
    // directly in the library has none. Outside the library the parent folder is used. Only .md is
    // cut from the name, and the date prefix goes only with a four-digit time, so "2026-11-18
    // 143000" stays whole.
    const struct {
        QString url;
        QString projekt;
        QString nazev;
    } pripady[] = {
        {vKnihovne("2026-11-18 1430 Porada.md"), u("Nezařazeno"), u("Porada")},
        {vKnihovne("Práce/Pod/2026-11-18 1430 Porada.v2.md"), u("Práce"), u("Porada.v2")},
        {u("/jinde/verze/20261118-143000/2026-11-18 143000.md"), u("20261118-143000"),
         u("2026-11-18 143000")},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.url.toStdString());
        const auto prepis = Prepis::parsuj(text, p.url);
        ASSERT_TRUE(prepis);
        EXPECT_EQ(prepis->projekt, p.projekt);
        EXPECT_EQ(prepis->nazev, p.nazev);
    }
}

TEST(Prepis, ReadsTheBodyAfterTheTitleHeading) {
    const auto p =
        precti(u("---\nid: 20261118-143000\n---\n\n \n# Nadpis\n\n## Podnadpis\nText\n\n\n"));
    ASSERT_TRUE(p);
    // Only the first "# " heading, after any blank lines, is taken as the title; the second-level
    // heading belongs to the body. Blank lines at the end are cut.
    EXPECT_EQ(p->telo, u("## Podnadpis\nText"));
    const auto bezNadpisu = precti(u("---\nid: 20261118-143000\n---\n#Nadpis bez mezery\n"));
    ASSERT_TRUE(bezNadpisu);
    // Without the space after # the line is no heading and must not disappear from the text.
    EXPECT_EQ(bezNadpisu->telo, u("#Nadpis bez mezery"));
}

TEST(Prepis, ReadsParagraphs) {
    // A new time stamp starts a paragraph even without a blank line before it. The speaker runs up
    // to the closing ":**", so a name may contain a colon, and exactly one space after that is
    // removed: three in the source leave two.
    const QString text = u(R"(Úvod bez mluvčího
pokračuje

**[00:00:04] Já:** Dobrý den.
**[01:02:05] Jan: Novák:**   mezery zůstanou
  odsazený řádek

**[123:00:00] Eva:**bez mezery
**[00:0:00] Nikdo:** neplatný čas
**[99999999999999999999:00:01] Velký:** přetečení)");
    // The stamp with one-digit minutes is invalid and becomes text of Eva's paragraph. 123 hours
    // are 442800 s, while hours too large to hold count as 0, which leaves the 1 second.
    const QList<Odstavec> ocekavane = {
        {0, 0, QString(), u("Úvod bez mluvčího\npokračuje")},
        {1, 4, u("Já"), u("Dobrý den.")},
        {2, 3725, u("Jan: Novák"), u("  mezery zůstanou\n  odsazený řádek")},
        {3, 442800, u("Eva"), u("bez mezery\n**[00:0:00] Nikdo:** neplatný čas")},
        {4, 1, u("Velký"), u("přetečení")},
    };
    EXPECT_EQ(Prepis::parsujOdstavce(text), ocekavane);
    EXPECT_TRUE(Prepis::parsujOdstavce(u("\n  \n")).isEmpty());
}

TEST(Prepis, WritesParagraphTimesFlooredAndNeverNegative) {
    // Hours grow beyond two digits instead of starting over: 3600 * 1234 + 61 is written as
    // 1234:01:01. A negative time is written as zero and 59.99 as 59.
    const QList<Odstavec> odstavce = {
        {0, -5, u("Já"), u("záporný")},        {1, 59.99, u("Já"), u("téměř minuta")},
        {2, 360000, u("Eva"), u("sto hodin")}, {3, 3600.0 * 1234 + 61, u("Eva"), u("dlouhý")},
        {4, 7, QString(), u("bez mluvčího")},
    };
    const QString zapsane = telo(odstavce);
    EXPECT_EQ(zapsane, u("**[00:00:00] Já:** záporný\n\n"
                         "**[00:00:59] Já:** téměř minuta\n\n"
                         "**[100:00:00] Eva:** sto hodin\n\n"
                         "**[1234:01:01] Eva:** dlouhý\n\n"
                         "bez mluvčího"));
    const QList<Odstavec> precteno = Prepis::parsujOdstavce(zapsane);
    // Five paragraphs come back as four: the one without a speaker has no stamp, so it joins the
    // previous one and its time of 7 s is lost.
    ASSERT_EQ(precteno.size(), 4);
    EXPECT_EQ(precteno[2].cas, 360000);
    EXPECT_EQ(precteno[3].cas, 3600.0 * 1234 + 61);
    EXPECT_EQ(precteno[3].text, u("dlouhý\nbez mluvčího"));
}

TEST(Prepis, DerivedMembers) {
    MistniCas praha("Europe/Prague");
    Prepis p = uplny();
    // The text is split at white space: the first paragraph has 4 pieces, with "**[00:00:04]" and
    // "Já:**" among them, and the second has 5.
    EXPECT_EQ(p.pocetSlov(), 9);  // time stamps and speaker labels count as words
    // A file name cannot hold a slash, so both the colon and the slash of the title become " -" or
    // " - ".
    EXPECT_EQ(Prepis::nazevSouboru(p.datum, p.nazev),
              u("2026-11-18 1430 Test - název - lomítko.md"));
    EXPECT_TRUE(p.audioURL().endsWith(u("/nahravky/20261118-143000-2/mix.m4a")));
    // The audio path follows from the id alone and says nothing about whether the file is there.
    EXPECT_FALSE(p.maAudio());

    // The snapshot sees a change of the body through its fingerprint.
    const Prepis::Zaklad puvodni = p.otisk();
    p.telo += u(" ");
    // Even one space at the end counts as a change.
    EXPECT_NE(p.otisk(), puvodni);
}

class PrepisNaDisku : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder lies directly in the library, so its name becomes the project of the files
        // written here.
        slozka = knihovna() + u("/Disk");
        ASSERT_TRUE(QDir().mkpath(slozka));
    }

    QString zapis(const char* nazev, const QByteArray& obsah) {
        const QString cesta = slozka + QLatin1Char('/') + u(nazev);
        test::zapisSoubor(cesta, obsah);
        return cesta;
    }

    QString slozka;
};

TEST_F(PrepisNaDisku, LoadsFilesAndRejectsDamagedOnes) {
    const QByteArray platny = "---\nid: 20261118-143000\nnazev: Porada\n---\n\n# Porada\n\nText\n";
    const auto p = Prepis::nacti(zapis("a.md", platny));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->projekt, u("Disk"));
    EXPECT_EQ(p->telo, u("Text"));

    // Editors that add a byte-order mark do not make the file unreadable.
    const auto sBom = Prepis::nacti(zapis("bom.md", "\xEF\xBB\xBF" + platny));
    ASSERT_TRUE(sBom);
    EXPECT_EQ(sBom->nazev, u("Porada"));

    // C3 opens a two-byte character and 28 cannot continue it. The file is refused as a whole;
    // replacing the bad bytes would let a later save write the damage back.
    EXPECT_FALSE(Prepis::nacti(zapis("utf.md", platny + "\xC3\x28")));
    // The length of 13 is given because the text contains a zero byte, at which a plain C string
    // would end.
    EXPECT_FALSE(Prepis::nacti(zapis("nul.md", QByteArray("---\nid: 2026\0", 13))));
    EXPECT_FALSE(Prepis::nacti(slozka + u("/chybi.md")));
    EXPECT_FALSE(Prepis::nacti(slozka));  // a folder is no file
}

// A list of the library reads each file only to the end of its header and
// must find there what a whole read finds: the same record without its
// body, or the same refusal.
TEST_F(PrepisNaDisku, ReadsTheHeaderAloneAsAWholeReadFindsIt) {
    // One paragraph with its blank line takes 322 bytes, so 200 of them put about 64 kB behind the
    // header.
    const QByteArray telo = "**[00:00:01] Já:** " + QByteArray(300, 'x') + "\n";
    QByteArray mnohoTel;
    for (int i = 0; i < 200; ++i) {
        mnohoTel += telo + "\n";
    }
    // Extra fields past the first read's bytes, with a two-byte letter
    // across its end.
    QByteArray dlouhaHlavicka = "---\nid: 20261118-143000\nnazev: Dlouhá1234\n";
    while (dlouhaHlavicka.size() < 4095) {
        dlouhaHlavicka += "pole: řádek\n";
    }
    dlouhaHlavicka += "---\n\n# Dlouhá\n\n" + mnohoTel;
    // Valid and refused files are mixed, because the short read must also refuse what the whole
    // read refuses.
    const struct {
        const char* nazev;
        QByteArray obsah;
    } pripady[] = {
        {"obycejny.md",
         "---\nid: 20261118-143000\nnazev: Porada\nmluvci: [\"Já\"]\n---\n\n# Porada\n\n" +
             mnohoTel},
        {"crlf.md", "---\r\nid: 20261118-143000\r\nnazev: Okna\r\n---\r\n\r\n# Okna\r\n\r\n" +
                        mnohoTel},
        {"bom.md", "\xEF\xBB\xBF---\nid: 20261118-143000\nnazev: Bom\n---\n" + mnohoTel},
        {"dlouha.md", dlouhaHlavicka},
        {"bez-titulku.md", "---\nid: 20261118-143000\n---\n" + mnohoTel},
        {"kratky.md", "---\nid: 20261118-143000\nnazev: Krátký\n---"},
        {"neuzavreny.md", "---\nid: 20261118-143000\nnazev: " + mnohoTel},
        {"bez-hlavicky.md", mnohoTel},
        {"spatne-id.md", "---\nid: porada\n---\n\n# Porada\n" + mnohoTel},
        {"utf-v-hlavicce.md", "---\nid: 20261118-143000\nnazev: \xC3\x28\n---\n" + mnohoTel},
        {"nula.md", QByteArray("---\nid: 2026\0", 13)},
        {"prazdny.md", ""},
    };
    for (const auto& pripad : pripady) {
        SCOPED_TRACE(pripad.nazev);
        const QString cesta = zapis(pripad.nazev, pripad.obsah);
        std::optional<Prepis> cely = Prepis::nacti(cesta);
        std::optional<Prepis> bezTela = Prepis::nactiBezTela(cesta);
        ASSERT_EQ(cely.has_value(), bezTela.has_value());
        if (!cely) {
            continue;
        }
        // Dropping the body turns the whole record into what the short read should give.
        cely->pustTelo();
        EXPECT_TRUE(bezTela->teloVSouboru);
        // The body can still be fetched later from the file, and is then the same as in a whole
        // read.
        EXPECT_EQ(bezTela->sTelem()->telo, Prepis::nacti(cesta)->telo);
        // The body is known by the file's status, not by its hash.
        cely->zaklad->teloOtisk = bezTela->zaklad->teloOtisk;
        EXPECT_EQ(*bezTela, *cely);
    }

    // The rest of the file is not read: damage there shows when the body is.
    const QString poskozeneTelo =
        zapis("telo.md", "---\nid: 20261118-143000\n---\n" + mnohoTel + "\xC3\x28");
    EXPECT_FALSE(Prepis::nacti(poskozeneTelo));
    // The bad bytes lie far behind the closing marker, so the header alone is still accepted.
    const std::optional<Prepis> bezTela = Prepis::nactiBezTela(poskozeneTelo);
    ASSERT_TRUE(bezTela);
    EXPECT_FALSE(bezTela->sTelem());

    // A file over the limit is refused before any of it is read.
    const QString velky = zapis("velky.md", "---\nid: 20261118-143000\n---\n");
    // The file starts with a valid header, so its size is the only reason to refuse it.
    ASSERT_TRUE(QFile::resize(velky, Prepis::nejvetsiSoubor + 1));
    EXPECT_FALSE(Prepis::nactiBezTela(velky));

    // A front matter that does not close within its first 64 KB is none: a
    // title of megabytes makes no transcript, whichever way it is read, and
    // a header that ends just at the limit still counts. The limit counts
    // bytes, so a title of characters that take four bytes each (and two
    // UTF-16 units) reaches it at a quarter of their number.
    const auto hlavickaDlouha = [](qsizetype delka, const QByteArray& znak) {
        // Builds a header of exactly the given number of bytes, both marker lines included. Where
        // the character does not divide the space evenly, x fills the rest: one byte over the
        // limit may need a single x that an emoji could not supply.
        const QByteArray zacatek = "---\nid: 20261118-143000\nnazev: ";
        const QByteArray konec = "\n---\n";
        const qsizetype vypln = delka - zacatek.size() - konec.size();
        return zacatek + znak.repeated(vypln / znak.size()) +
               QByteArray(vypln % znak.size(), 'x') + konec +
               "\n# x\n\n**[00:00:01] Já:** Text.\n";
    };
    const QByteArray emoji = "\xF0\x9F\x98\x80";
    // The 120 kB case separates bytes from UTF-16 units: 122880 bytes less 36 for the fixed text
    // make 30711 emoji, which are only 61422 units. Counted in units the header would still fit
    // into 64 KB.
    const struct {
        const char* nazev;
        qsizetype delkaHlavicky;
        QByteArray znak;
        bool prepis;
    } delky[] = {
        {"na-mezi.md", Prepis::nejdelsiHlavicka, "x", true},
        {"za-mezi.md", Prepis::nejdelsiHlavicka + 1, "x", false},
        {"obri.md", 10 << 20, "x", false},
        {"emoji-na-mezi.md", Prepis::nejdelsiHlavicka, emoji, true},
        {"emoji-za-mezi.md", Prepis::nejdelsiHlavicka + 1, emoji, false},
        {"emoji-120-kB.md", 120 << 10, emoji, false},
    };
    for (const auto& d : delky) {
        SCOPED_TRACE(d.nazev);
        const QByteArray text = hlavickaDlouha(d.delkaHlavicky, d.znak);
        const QString cesta = zapis(d.nazev, text);
        EXPECT_EQ(Prepis::nacti(cesta).has_value(), d.prepis);
        EXPECT_EQ(Prepis::nactiBezTela(cesta).has_value(), d.prepis);
        // This reader gets decoded text instead of a file and still has to count the length as
        // UTF-8 bytes to agree with the other two.
        EXPECT_EQ(Sklad::hlavicka(QString::fromUtf8(text)).has_value(), d.prepis);
    }

    // The body's mark changes with the file, whatever the header says.
    const QString menici = zapis("menici.md", "---\nid: 20261118-143000\n---\n\nText\n");
    const std::size_t pred = Prepis::nactiBezTela(menici)->zaklad->teloOtisk;
    zapis("menici.md", "---\nid: 20261118-143000\n---\n\nJiný text\n");
    // The header is the same in both files and the body was never read, so the mark has to come
    // from the file's state on disk. The new body also has another length, so the change does not
    // depend on the clock alone.
    EXPECT_NE(Prepis::nactiBezTela(menici)->zaklad->teloOtisk, pred);
}

// Stands in for the store, which installs the real placeholder and header
// cache handling.
class NahradniSklad : public NacitaniZeSkladu {
public:
    std::optional<Sklad::StavSouboru> stavSouboru(const QString& url) const override {
        if (!QFile::exists(url)) {
            return std::nullopt;
        }
        // The name alone decides what counts as a placeholder. The fixed 42 and 1.5 are easy to
        // recognise when the same state arrives at the header cache.
        return Sklad::StavSouboru{url.endsWith(u("odlozeny.md")), 42, 1.5};
    }
    Prepis zastupny(const QString& url, const Sklad::StavSouboru&) const override {
        Prepis p;
        p.id = u("20261118-143000-icloud1");
        p.url = url;
        p.odlozeny = true;
        return p;
    }
    void zapamatujHlavicku(const QString& url, const QString& text,
                           const Sklad::StavSouboru& stav) const override {
        // Notes the call instead of caching anything, so the test can see which files got here and
        // with what.
        zapamatovano.append({url, text, stav});
    }

    struct Hlavicka {
        QString url;
        QString text;
        Sklad::StavSouboru stav;
    };
    // Mutable because the interface declares its methods const while this one has to record the
    // calls.
    mutable QList<Hlavicka> zapamatovano;
};

TEST_F(PrepisNaDisku, AsksASubstituteStoreAboutPlaceholdersAndTheHeaderCache) {
    NahradniSklad sklad;
    nastavNacitaniZeSkladu(&sklad);
    const QByteArray text = "---\nid: 20261118-143000\n---\nText\n";
    const QString platny = zapis("platny.md", text);
    // The content is no transcript, so a record for this path can come only from zastupny.
    const QString odlozeny = zapis("odlozeny.md", "nečitelný obsah");
    const QString poskozeny = zapis("poskozeny.md", "bez hlavičky");

    const auto p = Prepis::nacti(platny);
    const auto z = Prepis::nacti(odlozeny);
    const auto x = Prepis::nacti(poskozeny);
    // Comes before the first ASSERT, which could leave the test while the loader still points to
    // the local sklad.
    zapoj();

    ASSERT_TRUE(p && z);
    EXPECT_FALSE(x);
    EXPECT_TRUE(z->odlozeny);
    EXPECT_EQ(z->url, odlozeny);
    ASSERT_EQ(sklad.zapamatovano.size(), 1);  // only the file that was read and parsed
    EXPECT_EQ(sklad.zapamatovano[0].url, platny);
    // Just the header is handed over, up to the closing marker and without its line end or the
    // body.
    EXPECT_EQ(sklad.zapamatovano[0].text, QStringLiteral("---\nid: 20261118-143000\n---"));
    // The state found before reading is passed on unchanged.
    EXPECT_EQ(sklad.zapamatovano[0].stav, (Sklad::StavSouboru{false, 42, 1.5}));
}

}  // namespace
}  // namespace kvelo
