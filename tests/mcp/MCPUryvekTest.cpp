/*
 * Pins the exact replies, headers and error sentences that MCPUryvek produces from a transcript.
 * The first test covers the parsing of times and ranges, where bad input surfaces as an
 * MCPChybaNastroje whose text is compared. The others feed one synthetic call of eight paragraphs
 * to the three lookups: by time range, around one moment, and around a phrase. Replies are mostly
 * compared as whole strings, so a change in wording, blank lines or dashes has to be made here as
 * well.
 */
#include "mcp/MCPUryvek.h"

#include "mcp/MCPChybaNastroje.h"
#include "mcp/MCPData.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Eight paragraphs five minutes apart, Já and Ostatní in turn, in a call of
// 40 minutes.
Prepis osmOdstavcu(const QStringList& texty = {}) {
    Prepis p;
    p.id = QStringLiteral("20261101-100000");
    p.nazev = QStringLiteral("Porada");
    p.projekt = QStringLiteral("Klient");
    p.datum = QDateTime(QDate(2026, 11, 1), QTime(10, 0));
    p.delka = 2400;
    p.zdroj = QStringLiteral("mac");
    p.mluvci = {QStringLiteral("Já"), QStringLiteral("Ostatní")};
    p.url = QStringLiteral("/k/Klient/porada.md");
    QList<Odstavec> odstavce;
    // Starts fall at 0, 300, up to 2100 seconds, and the time stamps expected below are derived
    // from them. A short list of texts leaves the remaining paragraphs with the numbered filler,
    // counted from zero, so "Odstavec 7." is the eighth paragraph.
    for (int i = 0; i < 8; ++i) {
        odstavce.append({i, i * 300.0,
                         i % 2 == 0 ? QStringLiteral("Já") : QStringLiteral("Ostatní"),
                         i < texty.size() ? texty[i] : QStringLiteral("Odstavec %1.").arg(i)});
    }
    p.telo = telo(odstavce);
    return p;
}

// Derived from the fields set in osmOdstavcu: 2400 seconds become 40 min, and the date gains its
// weekday. The expected replies below that are checked from their first character begin with this
// block, so changing the fixture means changing it too.
const QString zahlavi = QStringLiteral(
    "# Porada\nid: 20261101-100000 | date: 2026-11-01 Sun 10:00 | project: Klient | length: 40 "
    "min | speakers: Já, Ostatní | source: mac\nfile: /k/Klient/porada.md\n");

// Returns the message of the tool error, or an empty string when nothing was thrown. The expected
// messages are not empty, so a call that wrongly succeeds still fails its check. Other exception
// types pass through to the test framework.
QString chyba(const std::function<void()>& volani) {
    try {
        volani();
    } catch (const MCPChybaNastroje& e) {
        return e.text;
    }
    return {};
}

TEST(MCPUryvek, CasARozsah) {
    // Fields count from the right as seconds, minutes and hours: "1:2:3" is 3600 + 120 + 3 = 3723.
    // Minutes may exceed 59, so "00:75:00" gives 4500. Surrounding brackets, spaces and a leading
    // plus are accepted, which lets a stamp copied from a reply serve as input.
    const struct {
        const char* text;
        double sekundy;
    } casy[] = {{"750", 750},       {"12:30", 750},     {"00:12:30", 750}, {"1:2:3", 3723},
                {"00:75:00", 4500}, {"[00:01:05]", 65}, {" +5 ", 5}};
    for (const auto& c : casy) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MCPUryvek::cas(QString::fromUtf8(c.text), QStringLiteral("at")), c.sekundy);
    }
    // Rejected are empty input or an empty field, a fourth field, a sign or fraction, words, a
    // number too large to hold, and a line break inside. The message quotes the input unchanged,
    // even with that line break.
    for (const char* spatny :
         {"", "1:2:3:4", "-5", "1.5", "pět", "12::30", "99999999999999999999", "12\n:30"}) {
        SCOPED_TRACE(spatny);
        EXPECT_EQ(chyba([&] { MCPUryvek::cas(QString::fromUtf8(spatny), QStringLiteral("at")); }),
                  QStringLiteral("Argument 'at' must be a time such as \"00:12:30\", \"12:30\" or "
                                 "seconds (got \"") +
                      QString::fromUtf8(spatny) + QStringLiteral("\")."));
    }

    // A missing start means 0, while a missing end stays nullopt, so that it remains distinct from
    // a real time. Hyphen, en dash, em dash, "to" and ".." all separate the two sides, and equal
    // ends form a valid range.
    const struct {
        const char* text;
        double od;
        std::optional<double> doCasu;
    } rozsahy[] = {
        {"1:05-2:10", 65, 130},    {"[00:01:05]–01:00:00", 65, 3600}, {"-90", 0, 90},
        {"90-", 90, std::nullopt}, {"1:00 to 2:00", 60, 120},         {"1:00..2:00", 60, 120},
        {"1:00—1:00", 60, 60}};
    for (const auto& r : rozsahy) {
        SCOPED_TRACE(r.text);
        const MCPUryvek::CasovyRozsah v = MCPUryvek::rozsah(QString::fromUtf8(r.text));
        EXPECT_EQ(v.od, r.od);
        EXPECT_EQ(v.doCasu, r.doCasu);
    }
    // Each way of failing has its own message. A lone time gets the hint about an open end,
    // reversed ends are named as such, and a side that is no time gets the message from the time
    // parser, carrying the argument name 'range' and just that side, "a".
    const struct {
        const char* text;
        const char* chyba;
    } spatne[] = {
        {"90",
         "Argument 'range' must look like \"00:10:00-00:20:00\" (got \"90\"). Use \"00:45:00-\" "
         "for \"to the end\"."},
        {"-", "Argument 'range' must look like \"00:10:00-00:20:00\" (got \"-\")."},
        {"1-2-3", "Argument 'range' must look like \"00:10:00-00:20:00\" (got \"1-2-3\")."},
        {"20:00-10:00", "Argument 'range': the start is after the end (\"20:00-10:00\")."},
        {"nesmysl", "Argument 'range' must look like"},
        {"a-b",
         "Argument 'range' must be a time such as \"00:12:30\", \"12:30\" or seconds (got "
         "\"a\")."},
    };
    // Compared by prefix, because the row for "nesmysl" gives just the beginning of its message.
    for (const auto& s : spatne) {
        SCOPED_TRACE(s.text);
        EXPECT_TRUE(chyba([&] {
                        MCPUryvek::rozsah(QString::fromUtf8(s.text));
                    }).startsWith(QString::fromUtf8(s.chyba)));
    }
}

TEST(MCPUryvek, CastPodleCasu) {
    const Prepis p = osmOdstavcu();
    // Both ends count: the paragraphs starting at 600, 900 and 1200 are shown. The one started at
    // 300 runs up to 600 and is left out, so merely touching the start is not enough.
    EXPECT_EQ(MCPUryvek::cast(p, 600, 1200, false),
              zahlavi + QStringLiteral(
                            "range: 00:10:00–00:20:00 | showing 3 of 8 paragraphs, verbatim\n\n"
                            "**[00:10:00] Já:** Odstavec 2.\n\n"
                            "**[00:15:00] Ostatní:** Odstavec 3.\n\n"
                            "**[00:20:00] Já:** Odstavec 4.\n"));
    // A paragraph lasts until the next one starts. Second 720 falls inside the one from 600 to
    // 900, so the reply opens with it and shows indexes 2 to 7, six in all. The last argument set
    // to true drops the bold marks.
    const QString doKonce = MCPUryvek::cast(p, 720, std::nullopt, true);
    EXPECT_TRUE(doKonce.startsWith(
        zahlavi + QStringLiteral("range: 00:12:00–end | showing 6 of 8 paragraphs, verbatim\n\n"
                                 "[00:10:00] Já: Odstavec 2.\n\n")));
    EXPECT_TRUE(doKonce.endsWith(QStringLiteral("[00:35:00] Ostatní: Odstavec 7.\n")));
    EXPECT_FALSE(doKonce.contains(QStringLiteral("**")));
    EXPECT_EQ(MCPUryvek::cast(p, 7200, 10800, false),
              zahlavi + QStringLiteral("range: 02:00:00–03:00:00 | no paragraphs in this range "
                                       "(the call is 40 min long, 8 paragraphs)\n"));
    // The last paragraph is running only until the end of the call.
    EXPECT_TRUE(
        MCPUryvek::cast(p, 2300, std::nullopt, true).contains(QStringLiteral("showing 1 of 8")));
    // Second 2460 is a minute past the 2400 of the call, so even the last paragraph no longer
    // counts as running.
    EXPECT_TRUE(
        MCPUryvek::cast(p, 2460, std::nullopt, true).contains(QStringLiteral("no paragraphs")));
}

TEST(MCPUryvek, KolemCasu) {
    const Prepis p = osmOdstavcu();
    // 1570 seconds is 00:26:10, inside the paragraph started at 1500, index 5. One neighbour on
    // each side gives indexes 4 to 6, which the reply numbers from one as 5–7.
    EXPECT_EQ(MCPUryvek::kolemCasu(p, 1570, 1),
              zahlavi + QStringLiteral("excerpt around 00:26:10 | paragraphs 5–7 of 8, verbatim\n\n"
                                       "[00:20:00] Já: Odstavec 4.\n\n"
                                       "[00:25:00] Ostatní: Odstavec 5.\n\n"
                                       "[00:30:00] Já: Odstavec 6.\n"));
    // A time past the end is no error: it falls back to the last paragraph, and a note says so.
    EXPECT_EQ(MCPUryvek::kolemCasu(p, 99 * 3600, 0),
              zahlavi + QStringLiteral("excerpt around 99:00:00 | paragraphs 8–8 of 8, verbatim\n"
                                       "note: 99:00:00 is after the end of the call (40 min); "
                                       "showing the last paragraphs.\n\n"
                                       "[00:35:00] Ostatní: Odstavec 7.\n"));
    Prepis prazdny = p;
    prazdny.telo.clear();
    EXPECT_EQ(MCPUryvek::kolemCasu(prazdny, 0, 2),
              zahlavi + QStringLiteral("The transcript has no text.\n"));
}

TEST(MCPUryvek, KolemVyrazu) {
    const Prepis p =
        osmOdstavcu({"Úvod.", "Zítra vám pošlu nabídku.", "Dobře.", "Nabídku pošlu já.", "Cena?",
                     "Nízká.", "Pošlu i smlouvu.", "Konec."});
    // Case and diacritics are ignored, but word order matters for a phrase. "Nabídku pošlu já."
    // holds both words reversed and is not a hit.
    EXPECT_EQ(MCPUryvek::kolemVyrazu(p, QStringLiteral("poslu nabidku"), 0),
              zahlavi + QStringLiteral("\"poslu nabidku\": 1 matching paragraphs at [00:05:00] | "
                                       "verbatim\n\n"
                                       "[00:05:00] Ostatní: Zítra vám pošlu nabídku.\n"));
    // Hits two paragraphs apart share one window.
    EXPECT_EQ(
        MCPUryvek::kolemVyrazu(p, QStringLiteral("nabídku"), 1),
        zahlavi + QStringLiteral("\"nabídku\": 2 matching paragraphs at [00:05:00], [00:15:00] | "
                                 "verbatim\n\n"
                                 "[00:00:00] Já: Úvod.\n\n"
                                 "[00:05:00] Ostatní: Zítra vám pošlu nabídku.\n\n"
                                 "[00:10:00] Já: Dobře.\n\n"
                                 "[00:15:00] Ostatní: Nabídku pošlu já.\n\n"
                                 "[00:20:00] Já: Cena?\n"));
    // Hits at indexes 1, 3 and 6 with no neighbours leave gaps between the windows, and each gap
    // is marked by an ellipsis.
    EXPECT_EQ(
        MCPUryvek::kolemVyrazu(p, QStringLiteral("pošlu"), 0),
        zahlavi + QStringLiteral("\"pošlu\": 3 matching paragraphs at [00:05:00], [00:15:00], "
                                 "[00:30:00] | verbatim\n\n"
                                 "[00:05:00] Ostatní: Zítra vám pošlu nabídku.\n\n…\n\n"
                                 "[00:15:00] Ostatní: Nabídku pošlu já.\n\n…\n\n"
                                 "[00:30:00] Já: Pošlu i smlouvu.\n"));
    // Without an exact hit the search falls back to paragraphs holding all the words in any order,
    // and the reply says so first.
    EXPECT_TRUE(MCPUryvek::kolemVyrazu(p, QStringLiteral("nabídku zítra"), 0)
                    .startsWith(zahlavi + QStringLiteral("The exact phrase was not found; showing "
                                                         "paragraphs that contain all the words.\n"
                                                         "\"nabídku zítra\": 1 matching")));
    // The two words occur in different paragraphs, indexes 6 and 1, so the fallback finds nothing
    // either.
    EXPECT_EQ(MCPUryvek::kolemVyrazu(p, QStringLiteral("smlouvu zítra"), 2),
              zahlavi + QStringLiteral("No paragraph in this transcript contains \"smlouvu zítra\" "
                                       "(case- and diacritics-insensitive, 8 paragraphs "
                                       "searched).\n"));

    // Indexes 0 to 6 match. Five stamps are listed and the other two are just counted.
    const Prepis sedm = osmOdstavcu({"a x", "x", "x", "x", "x", "x", "x", "b"});
    const QString odpoved = MCPUryvek::kolemVyrazu(sedm, QStringLiteral("x"), 0);
    EXPECT_TRUE(odpoved.contains(
        QStringLiteral("\"x\": 7 matching paragraphs at [00:00:00], [00:05:00], [00:10:00], "
                       "[00:15:00], [00:20:00] and 2 more (narrow the query or use 'at') | "
                       "verbatim\n\n")));
    // Searched in the whole reply, so the sixth hit must be missing from the excerpt too, not just
    // from the list of stamps.
    EXPECT_FALSE(odpoved.contains(QStringLiteral("[00:25:00]")));
}

}  // namespace
}  // namespace kvelo
