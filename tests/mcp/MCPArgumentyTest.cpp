/*
 * Checks how the accessors of MCPArgumenty turn loosely typed JSON into an int, bool, day or text,
 * and which wording a refused value gets. A table row pairs the JSON of one call with a variant
 * that holds either the expected value or the expected failure text. The rows go through
 * argumenty() and then precti(), which folds a returned value and a thrown MCPChybaNastroje into
 * the same variant, so one EXPECT_EQ covers both outcomes.
 */
#include "mcp/MCPArgumenty.h"
#include "mcp/MCPChybaNastroje.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>
#include <variant>

namespace kvelo {
namespace {

// The arguments of one call, written as the JSON a client sends.
MCPArgumenty argumenty(const char* json) {
    // Broken JSON gives an empty object here, not an error, so a typing slip in a table row would
    // look like a missing argument.
    return MCPArgumenty(QJsonDocument::fromJson(json).object());
}

// The value an accessor gives, or the text of the failure it throws.
template <typename T>
std::variant<T, QString> precti(const std::function<T()>& cteni) {
    // Only MCPChybaNastroje becomes a value; another exception leaves the function and fails the
    // test. T must be named at the call, as it cannot be deduced from a lambda.
    try {
        return cteni();
    } catch (const MCPChybaNastroje& chyba) {
        // A refused argument has a text but no kind.
        EXPECT_FALSE(chyba.druh.has_value());
        return chyba.text;
    }
}

// The range is checked unevenly: below 1 is refused, above the maximum is cut down, so 1000 gives
// 500 or 200 depending on max. Numbers too big for an int, such as 1e12, are refused and not cut.
// Null and a missing key give the default 20. Spaces, tabs and a plus sign are allowed in text,
// line feeds are not, and "5.0" passes only as a JSON number.
TEST(MCPArgumenty, CislaSeCtouCelaAOrezanaNaMaximum) {
    const QString limit500 =
        QStringLiteral("Argument 'limit' must be a whole number from 1 to 500.");
    struct Pripad {
        const char* json;
        int max;
        std::variant<int, QString> ocekavane;
    };
    const Pripad pripady[] = {
        {R"({"limit": 5})", 500, 5},
        {R"({"limit": 5.0})", 500, 5},
        {R"({"limit": "5"})", 500, 5},
        {R"({"limit": " +5\t"})", 500, 5},
        {R"({"limit": null})", 500, 20},
        {R"({})", 500, 20},
        {R"({"limit": 1000})", 500, 500},
        {R"({"limit": 1000})", 200, 200},
        {R"({"limit": "99999999999999999999"})", 500, limit500},
        {R"({"limit": 5.5})", 500, limit500},
        {R"({"limit": 0})", 500, limit500},
        {R"({"limit": -3})", 500, limit500},
        {R"({"limit": true})", 500, limit500},
        {R"({"limit": "5 kusů"})", 500, limit500},
        {R"({"limit": "5.0"})", 500, limit500},
        {R"({"limit": "\n5"})", 500, limit500},
        {R"({"limit": "5\n"})", 500, limit500},
        {R"({"limit": 1e12})", 500, limit500},
        {R"({"limit": [5]})", 500, limit500},
    };
    for (const Pripad& p : pripady) {
        // The maximum belongs in the trace because two rows share the same JSON and differ only in
        // it.
        SCOPED_TRACE(std::string(p.json) + " max " + std::to_string(p.max));
        const MCPArgumenty a = argumenty(p.json);
        const auto vysledek = precti<int>([&] { return a.cislo("limit", 20, p.max); });
        EXPECT_EQ(vysledek, p.ocekavane);
    }
}

// Same cutting as above, with 0 as the lowest value: 50 becomes 20, while -1 is refused.
TEST(MCPArgumenty, KontextSmiBytNula) {
    const QString chyba = QStringLiteral("Argument 'context' must be a whole number from 0 to 20.");
    const std::pair<const char*, std::variant<int, QString>> pripady[] = {
        {R"({"context": 0})", 0},
        {R"({"context": 50})", 20},
        {R"({})", 2},
        {R"({"context": -1})", chyba},
    };
    for (const auto& [json, ocekavane] : pripady) {
        SCOPED_TRACE(json);
        const MCPArgumenty a = argumenty(json);
        EXPECT_EQ(precti<int>([&] { return a.cisloOdNuly("context", 2, 20); }), ocekavane);
    }
}

// Words match regardless of case and outer spaces. Empty text, null and a missing key mean false;
// an unknown word is refused and not read as false.
TEST(MCPArgumenty, AnoPrijimaSlovaCislaALogickeHodnoty) {
    const QString chyba = QStringLiteral("Argument 'create' must be true or false.");
    const std::pair<const char*, std::variant<bool, QString>> pripady[] = {
        {R"({"create": "ANO"})", true},
        {R"({"create": "Yes"})", true},
        {R"({"create": 1})", true},
        {R"({"create": true})", true},
        {R"({"create": " true "})", true},
        {R"({"create": "ne"})", false},
        {R"({"create": ""})", false},
        {R"({"create": 0})", false},
        {R"({"create": false})", false},
        {R"({"create": null})", false},
        {R"({})", false},
        {R"({"create": "možná"})", chyba},
        {R"({"create": {}})", chyba},
    };
    for (const auto& [json, ocekavane] : pripady) {
        SCOPED_TRACE(json);
        const MCPArgumenty a = argumenty(json);
        EXPECT_EQ(precti<bool>([&] { return a.ano("create"); }), ocekavane);
    }
}

// True stands for plain text, false for Markdown. The number 3 fails as an unknown format, but a
// boolean fails earlier as not being a string.
TEST(MCPArgumenty, FormatJeMarkdownNeboProstyText) {
    const QString chyba = QStringLiteral("Argument 'format' must be \"markdown\" or \"plain\".");
    const std::pair<const char*, std::variant<bool, QString>> pripady[] = {
        {R"({})", false},
        {R"({"format": "MD"})", false},
        {R"({"format": "markdown"})", false},
        {R"({"format": "Text"})", true},
        {R"({"format": " plain "})", true},
        {R"({"format": "html"})", chyba},
        {R"({"format": 3})", chyba},
        {R"({"format": true})", QStringLiteral("Argument 'format' must be a string.")},
    };
    for (const auto& [json, ocekavane] : pripady) {
        SCOPED_TRACE(json);
        const MCPArgumenty a = argumenty(json);
        EXPECT_EQ(precti<bool>([&] { return a.format(); }), ocekavane);
    }
}

TEST(MCPArgumenty, DenMusiBytSkutecnyDenVeTvaruRokMesicDen) {
    // Decoding as UTF-8 keeps the full-width digits of the last row intact in the expected
    // message.
    const auto chyba = [](const char* text) {
        return QStringLiteral(
                   "Argument 'since' must be a date in the form YYYY-MM-DD (got \"%1\").")
            .arg(QString::fromUtf8(text));
    };
    // A missing day is an empty optional inside the variant, which differs from a failure. Both
    // sides use the start of the day in local time, so the result does not depend on the machine's
    // zone.
    const std::pair<const char*, std::variant<std::optional<QDateTime>, QString>> pripady[] = {
        {R"({})", std::optional<QDateTime>()},
        {R"({"since": "2026-11-18"})", QDate(2026, 11, 18).startOfDay()},
        {R"({"since": "  2026-11-18 "})", QDate(2026, 11, 18).startOfDay()},
        {R"({"since": "2024-02-29"})", QDate(2024, 2, 29).startOfDay()},
        {R"({"since": "2026-02-30"})", chyba("2026-02-30")},
        {R"({"since": "2026-13-01"})", chyba("2026-13-01")},
        {R"({"since": "2026-2-3"})", chyba("2026-2-3")},
        {R"({"since": "1.11.2026"})", chyba("1.11.2026")},
        {R"({"since": "２０２６-11-18"})", chyba("２０２６-11-18")},
    };
    for (const auto& [json, ocekavane] : pripady) {
        SCOPED_TRACE(json);
        const MCPArgumenty a = argumenty(json);
        EXPECT_EQ(precti<std::optional<QDateTime>>([&] { return a.den("since"); }), ocekavane);
    }
}

TEST(MCPArgumenty, TextySeOrezavajiACislaPisouDesitkove) {
    const MCPArgumenty a = argumenty(
        R"({"id": 20261118, "x": 1.5, "mezery": " \n ", "titul": "  Porada\n", "b": false})");
    EXPECT_EQ(a.text("id"), QStringLiteral("20261118"));
    EXPECT_EQ(a.text("x"), QStringLiteral("1.5"));
    EXPECT_EQ(a.text("mezery"), std::nullopt);
    EXPECT_EQ(a.text("titul"), QStringLiteral("Porada"));
    EXPECT_EQ(a.povinnyText("titul"), QStringLiteral("Porada"));
    // The size is read because precti<QString> would need a variant with QString twice, which
    // cannot be built from a QString. Blank text counts as missing here, where text() gives
    // nullopt.
    EXPECT_EQ(precti<int>([&] { return static_cast<int>(a.povinnyText("mezery").size()); }),
              (std::variant<int, QString>(QStringLiteral("Missing required argument 'mezery'."))));
    EXPECT_EQ(precti<std::optional<QString>>([&] { return a.text("b"); }),
              (std::variant<std::optional<QString>, QString>(
                  QStringLiteral("Argument 'b' must be a string."))));
}

}  // namespace
}  // namespace kvelo
