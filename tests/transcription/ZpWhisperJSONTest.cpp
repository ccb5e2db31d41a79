/*
 * Builds small transcription results as JSON and checks the segments that zpParsujWhisperJSON
 * reads from them. Times go in as milliseconds and come out as seconds, shifted by the offset in
 * the second argument. Where the word times of the tokens are usable, a segment is cut into
 * sentences by them; otherwise it stays whole on its own times. The ZpCasy argument says how token
 * times relate to the recording: directly, through a table of speech stretches, or not at all. The
 * helpers casy, token, segment and vysledek nest into a whole document, and porovnej compares the
 * outcome.
 */
#include "transcription/ZpWhisperJSON.h"

#include "Pripravky.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::u;

QJsonObject casy(double from, double to) {
    return {{"from", from}, {"to", to}};
}

// A leading space in the text starts a new word; a token without one continues the word before it,
// as "rý" does after " Dob".
QJsonObject token(const QString& text, double from, double to) {
    return {{"text", text}, {"offsets", casy(from, to)}};
}

QJsonObject segment(const QString& text, double from, double to, const QJsonArray& tokeny = {}) {
    QJsonObject s{{"text", text}, {"offsets", casy(from, to)}};
    // Without tokens the key is left out altogether, so such a segment has only its own times.
    if (!tokeny.isEmpty()) {
        s.insert("tokens", tokeny);
    }
    return s;
}

QByteArray vysledek(const QJsonArray& segmenty) {
    return QJsonDocument(QJsonObject{{"transcription", segmenty}}).toJson();
}

struct Ocekavany {
    QString text;
    double od;
    double konec;
};

// The ASSERT macros return from this helper only, so the calling test goes on after a mismatch
// here.
void porovnej(const std::optional<std::vector<ZpUsek>>& useky,
              const std::vector<Ocekavany>& ocekavane, Stopa stopa = Stopa::mic) {
    ASSERT_TRUE(useky.has_value());
    ASSERT_EQ(useky->size(), ocekavane.size());
    for (size_t i = 0; i < ocekavane.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*useky)[i].text, ocekavane[i].text);
        // Dividing milliseconds and adding the offset is not exact in binary, hence the tolerance.
        EXPECT_NEAR((*useky)[i].od, ocekavane[i].od, 1e-9);
        EXPECT_NEAR((*useky)[i].konec, ocekavane[i].konec, 1e-9);
        EXPECT_EQ((*useky)[i].stopa, stopa);
    }
}

const std::vector<ZpVadUsek> tabulka = {
    {0.0, 0.77, 0.0, 0.77},
    {6.98, 13.05, 6.48, 12.55},
    {19.97, 20.54, 12.75, 13.32},
};

// One segment of compressed audio whose tokens, control tokens among them,
// spell three sentences; the last word lies after a pause that compression
// had squeezed out.
QByteArray komprimovanyVysledek() {
    // The segment's own end, 24.54 s, lies past the 13.32 s where the table's compressed audio
    // stops: segment times are already those of the recording, and only token times need the
    // table.
    return vysledek(
        {segment(u(" Ahoj. Dobrý den, tady já."), 0, 24540,
                 {token("[_BEG_]", 0, 0), token(" Ahoj", 10, 400), token(".", 400, 500),
                  token(" Dob", 6520, 6700), token(u("rý"), 6700, 6900), token(" den", 6900, 7200),
                  token(",", 7200, 7250), token(" tady", 7300, 7700), token(u(" já"), 12780, 13000),
                  token(".", 13000, 13100), token("[_TT_500]", 13100, 13100)})});
}

// "já" starts at 12.78, which is 0.03 s into the third row, so it maps to 20.0 and, with the
// offset, to 120.0. The pause since 108.2 cuts the sentence there although "tady" has no full
// stop.
TEST(ZpParsujWhisperJSON, CutsSentencesByWordTimesMappedThroughTheTable) {
    porovnej(
        zpParsujWhisperJSON(komprimovanyVysledek(), 100, Stopa::mic, ZpCasy::podleTabulky(tabulka)),
        {{"Ahoj.", 100.01, 100.5},
         {u("Dobrý den, tady"), 107.02, 108.2},
         {u("já."), 120.0, 120.32}});
}

// Compressed token times cannot be placed without the table, so the sentences stay together in one
// segment.
TEST(ZpParsujWhisperJSON, WithoutTheTableKeepsWholeSegmentsOnTheirOwnTimes) {
    porovnej(zpParsujWhisperJSON(komprimovanyVysledek(), 100, Stopa::system, ZpCasy::bezTabulky()),
             {{u("Ahoj. Dobrý den, tady já."), 100, 124.54}}, Stopa::system);
}

TEST(ZpParsujWhisperJSON, UsesTokenTimesDirectlyWithoutCompression) {
    const QByteArray json = vysledek({segment(
        " Jedna dva. Tři", 1000, 4000,
        {token(" Jedna", 1000, 1500), token(" dva.", 1500, 2000), token(u(" Tři"), 3000, 3500)})});
    porovnej(zpParsujWhisperJSON(json, 10, Stopa::mono, ZpCasy::primo()),
             {{"Jedna dva.", 11, 12}, {u("Tři"), 13, 13.5}}, Stopa::mono);
}

// Whatever is wrong with the tokens, the text is kept and takes the segment's own 5 to 6 s.
TEST(ZpParsujWhisperJSON, FallsBackToWholeSegmentsWhereWordTimesCannotBeTrusted) {
    const struct {
        const char* nazev;
        QJsonArray tokeny;
    } pripady[] = {
        {"more words in the tokens than in the text",
         {token(" Dobrý", 0, 100), token(" den", 100, 200), token(" navic", 200, 300)}},
        {"a token without times", {QJsonObject{{"text", u(" Dobrý den")}}}},
        {"a negative start", {token(u(" Dobrý den"), -10, 100)}},
        {"a start after the end", {token(u(" Dobrý den"), 300, 100)}},
        {"a token that is no object", {token(u(" Dobrý"), 0, 100), " den"}},
        {"only control tokens", {token("[_BEG_]", 0, 0)}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const QByteArray json = vysledek({segment(u("Dobrý den"), 5000, 6000, p.tokeny)});
        porovnej(zpParsujWhisperJSON(json, 0, Stopa::mic, ZpCasy::primo()),
                 {{u("Dobrý den"), 5, 6}});
    }
}

TEST(ZpParsujWhisperJSON, BadTokensCostOnlyTheirOwnSegmentsWordTimes) {
    const QByteArray json = vysledek({
        segment("Raz. Dva.", 0, 2000, {token(" Raz.", 0, 500), token(" Dva.", 1000, 1500)}),
        segment("Tri ctyri.", 3000, 5000, {token(" Tri", 3000, 3500)}),
    });
    porovnej(zpParsujWhisperJSON(json, 0, Stopa::mic, ZpCasy::primo()),
             {{"Raz.", 0, 0.5}, {"Dva.", 1, 1.5}, {"Tri ctyri.", 3, 5}});
}

TEST(ZpParsujWhisperJSON, DropsWordTimesOfTheWholeFileWhenTheyLieFarFromTheirSegments) {
    // The median distance of the first words from their segments' starts is
    // what counts: two of three segments far off make the file implausible.
    const auto soubor = [](double posun) {
        return vysledek({
            segment("A b.", 0, 1000, {token(" A", 0, 100), token(" b.", 100, 200)}),
            segment("C d.", 10000, 11000,
                    {token(" C", 10000 + posun, 10100 + posun),
                     token(" d.", 10100 + posun, 10200 + posun)}),
            segment("E f.", 20000, 21000,
                    {token(" E", 20000 + posun, 20100 + posun),
                     token(" f.", 20100 + posun, 20200 + posun)}),
        });
    };
    // The distances are 0, 3 and 3 s; a median of exactly three seconds is still accepted.
    porovnej(zpParsujWhisperJSON(soubor(3000), 0, Stopa::mic, ZpCasy::primo()),
             {{"A b.", 0, 0.2}, {"C d.", 13, 13.2}, {"E f.", 23, 23.2}});
    // One millisecond more and the first segment loses its word times as well, though its own were
    // exact: it now ends at 1 instead of 0.2.
    porovnej(zpParsujWhisperJSON(soubor(3001), 0, Stopa::mic, ZpCasy::primo()),
             {{"A b.", 0, 1}, {"C d.", 10, 11}, {"E f.", 20, 21}});
}

// A missing or non-numeric start becomes 0, and an end that is missing or lies before the start
// becomes the start. Segments whose text is blank or no string are dropped. The rest keep the
// order of the file, so the last one stays last even with its start at 0.
TEST(ZpParsujWhisperJSON, ReadsSegmentTimesLeniently) {
    const QByteArray json = vysledek({
        segment("   ", 0, 1000),
        QJsonObject{{"text", "bez casu"}},
        segment("druhy", 7000, 8000),
        QJsonObject{{"text", "jen zacatek"}, {"offsets", QJsonObject{{"from", 9000}}}},
        segment("pozpatku", 12000, 11000),
        QJsonObject{{"text", 42}, {"offsets", casy(0, 1)}},
        QJsonObject{{"text", "casy jako text"},
                    {"offsets", QJsonObject{{"from", "1"}, {"to", "2"}}}},
    });
    porovnej(zpParsujWhisperJSON(json, 0, Stopa::mic, ZpCasy::primo()), {{"bez casu", 0, 0},
                                                                         {"druhy", 7, 8},
                                                                         {"jen zacatek", 9, 9},
                                                                         {"pozpatku", 12, 12},
                                                                         {"casy jako text", 0, 0}});
}

TEST(ZpParsujWhisperJSON, RepairsRawControlCharactersAndInvalidUtf8) {
    // The two invalid bytes must vanish without splitting the word, while the raw tab and line
    // break turn into spaces. A \x escape swallows every hex digit after it, so a letter from a to
    // f placed right behind one would change the byte.
    const QByteArray json =
        "{\"transcription\":[{\"text\":\"Dobr\xff\xfe\xc3\xbd\tden,\nsv\xc4\x9bte\","
        "\"offsets\":{\"from\":0,\"to\":1000}}]}";
    porovnej(zpParsujWhisperJSON(json, 0, Stopa::mic, ZpCasy::primo()),
             {{u("Dobrý den, světe"), 0, 1}});
}

// One element that is no object rejects the whole result, even after a good one. The row with \x00
// needs QByteArrayLiteral: a plain literal would end at the zero byte and leave a valid document.
// The row after it starts with a byte order mark and must fail for the text behind the closing
// brace.
TEST(ZpParsujWhisperJSON, RejectsWhatIsNotSuchAResult) {
    const QByteArray pripady[] = {
        "",
        "ahoj",
        "[]",
        "{\"transcription\":{}}",
        "{\"transcription\":[1]}",
        "{\"transcription\":[{\"text\":\"a\"},5]}",
        "{\"vysledek\":[]}",
        "{\"transcription\":[{\"text\":\"a\",\"offsets\":{\"from\":0,\"to\":1}}",
        QByteArrayLiteral("{\"transcription\":[]}\x00garbage"),
        "\xef\xbb\xbf{\"transcription\":[]}trailing",
    };
    for (const QByteArray& bajty : pripady) {
        SCOPED_TRACE(bajty.toStdString());
        EXPECT_FALSE(zpParsujWhisperJSON(bajty, 0, Stopa::mic, ZpCasy::primo()).has_value());
    }
    // An empty list is a valid result without segments, distinct from the nullopt of a rejected
    // one.
    const auto prazdny =
        zpParsujWhisperJSON("{\"transcription\":[]}", 0, Stopa::mic, ZpCasy::primo());
    ASSERT_TRUE(prazdny.has_value());
    EXPECT_TRUE(prazdny->empty());
}

// Numbers in strings are not converted, and a value that is no object yields nullopt just as a
// missing key does.
TEST(ZpMs, ReadsFiniteMillisecondsOfAnObject) {
    const QJsonObject o{{"from", 1500}, {"to", "2000"}};
    EXPECT_EQ(zpMs(o, "from"), 1.5);
    EXPECT_EQ(zpMs(o, "to"), std::nullopt);
    EXPECT_EQ(zpMs(o, "jinde"), std::nullopt);
    EXPECT_EQ(zpMs(QJsonValue(1500), "from"), std::nullopt);
    EXPECT_EQ(zpMs(QJsonArray{1500}, "from"), std::nullopt);
}

}  // namespace
}  // namespace kvelo
