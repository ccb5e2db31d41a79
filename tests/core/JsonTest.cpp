/*
 * Checks the JSON writer against exact bytes and the strict reader against missing keys, wrong
 * types and damaged documents. The writer has an indented and a compact layout and, by default,
 * escapes slashes. The reader first parses bytes into an object and then takes single values out
 * by key, throwing ChybaCteni on failure. One test sends an object through both to show that they
 * agree.
 */
#include "core/JsonCteni.h"
#include "core/JsonZapis.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace kvelo {
namespace {

TEST(JsonZapis, WritesTheIndentedLayoutWithSortedKeys) {
    // The keys are given out of order on purpose; the output must list them alphabetically at both
    // levels.
    QJsonObject segment{{"stopa", "mic"}, {"soubor", "mic-001.caf"}, {"offset", 1.5}};
    QJsonObject o{{"zdroj", "a/b"},          {"id", "x"},  {"segmenty", QJsonArray{segment}},
                  {"prazdne", QJsonArray{}}, {"pocet", 3}, {"ano", true}};
    EXPECT_EQ(Json::zapis(o),
              "{\n"
              "  \"ano\" : true,\n"
              "  \"id\" : \"x\",\n"
              "  \"pocet\" : 3,\n"
              "  \"prazdne\" : [],\n"
              "  \"segmenty\" : [\n"
              "    {\n"
              "      \"offset\" : 1.5,\n"
              "      \"soubor\" : \"mic-001.caf\",\n"
              "      \"stopa\" : \"mic\"\n"
              "    }\n"
              "  ],\n"
              "  \"zdroj\" : \"a\\/b\"\n"
              "}");
    // The compact layout also drops the spaces around the colon, and the value written may be an
    // array instead of an object.
    EXPECT_EQ(Json::zapis(o.value("segmenty"), Json::Styl::kompaktni),
              R"([{"offset":1.5,"soubor":"mic-001.caf","stopa":"mic"}])");
}

// Control characters are escaped, while Czech letters and emoji go out as raw UTF-8.
// 9007199254740993 is 2^53 + 1, which a double cannot hold, so the writer must keep integers apart
// from doubles; a whole double such as -2.0 loses its fraction.
TEST(JsonZapis, EscapesAndNumbers) {
    const struct {
        QJsonValue hodnota;
        QByteArray json;
    } pripady[] = {
        {QString::fromUtf8("\"\\\n\t\x01 \u010D \U0001F600"),
         "\"\\\"\\\\\\n\\t\\u0001 \xc4\x8d \xf0\x9f\x98\x80\""},
        {0.1, "0.1"},
        {-2.0, "-2"},
        {qint64(9007199254740993), "9007199254740993"},
        {1e300, "1e+300"},
        {QJsonValue(), "null"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.json.toStdString());
        EXPECT_EQ(Json::zapis(p.hodnota, Json::Styl::kompaktni), p.json);
    }
}

TEST(JsonZapis, SlashesStayPlainWhenAsked) {
    const QJsonObject o{{"cesta", "/home/a/b.md"}};
    EXPECT_EQ(Json::zapis(o, Json::Styl::kompaktni, Json::Lomitko::prime),
              R"({"cesta":"/home/a/b.md"})");
    EXPECT_EQ(Json::zapis(o, Json::Styl::kompaktni), R"({"cesta":"\/home\/a\/b.md"})");
}

TEST(JsonZapis, RoundTripsThroughTheReader) {
    QJsonObject o{{"a", QString::fromUtf8("/\u00E9\U0001F600")}, {"b", QJsonArray{"x", "y"}}};
    EXPECT_EQ(Json::objekt(Json::zapis(o)), o);
}

TEST(JsonCteni, StrictAccessorsRejectMissingAndWrongTypes) {
    // One key per type, plus a list with a number in it and a null, so that each accessor can be
    // tried on a value that fits and on one that does not.
    const QJsonObject o =
        Json::objekt(R"({"t":"x","n":2.5,"i":7,"b":false,"l":["a"],"s":["a",1],"z":null,"o":{}})");
    EXPECT_EQ(Json::text(o, "t"), "x");
    EXPECT_EQ(Json::cislo(o, "n"), 2.5);
    EXPECT_EQ(Json::celeCislo(o, "i"), 7);
    EXPECT_FALSE(Json::logicka(o, "b"));
    EXPECT_EQ(Json::texty(o, "l"), QStringList{"a"});
    EXPECT_TRUE(Json::podobjekt(o, "o").isEmpty());
    EXPECT_FALSE(Json::volitelnyText(o, "chybi").has_value());

    EXPECT_THROW(Json::text(o, "chybi"), Json::ChybaCteni);
    EXPECT_THROW(Json::text(o, "n"), Json::ChybaCteni);
    EXPECT_THROW(Json::celeCislo(o, "n"), Json::ChybaCteni);
    EXPECT_THROW(Json::texty(o, "s"), Json::ChybaCteni);
    // Optional means that the key may be absent; a key that is present with null or another type
    // is still an error.
    EXPECT_THROW(Json::volitelnyText(o, "z"), Json::ChybaCteni);
    EXPECT_THROW(Json::volitelneCislo(o, "t"), Json::ChybaCteni);

    // The reason names the expected type in readable Czech.
    const auto duvod = [](const std::function<void()>& cteni) {
        try {
            cteni();
        } catch (const Json::ChybaCteni& e) {
            return QString::fromUtf8(e.what());
        }
        // Reached only when nothing was thrown; the empty text then fails the comparison with the
        // expected reason.
        return QString();
    };
    EXPECT_EQ(duvod([&] { Json::celeCislo(o, "n"); }), "klíč „n“ nemá typ celé číslo");
    EXPECT_EQ(duvod([&] { Json::texty(o, "s"); }), "klíč „s“ nemá typ seznam textů");
}

TEST(JsonCteni, DamagedDocumentsAreRefused) {
    // Besides cut-off text, a top level that is not an object, a byte that is not valid UTF-8 and
    // text after the closing brace are refused as well.
    const QByteArray pripady[] = {
        "",
        "{",
        "{\"a\":1",
        "[1,2]",
        "\"text\"",
        QByteArray("{\"a\":\"\xff\"}", 10),
        "{\"a\":1}garbage",
    };
    for (const auto& bajty : pripady) {
        SCOPED_TRACE(bajty.toStdString());
        EXPECT_THROW(Json::objekt(bajty), Json::ChybaCteni);
    }
}

}  // namespace
}  // namespace kvelo
