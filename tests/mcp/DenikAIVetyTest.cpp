/*
 * Checks how a journal record is turned into the Czech text a person reads, without touching any
 * file. DenikAI::jmenoKlienta maps the name a client reports to a familiar one, DenikAI::veta
 * builds a sentence from that name, the tool, the result and the titles found by a lookup passed
 * in by the caller, and DenikAI::kdy gives the time separately. The tables pin down whole
 * sentences, because gender and number change the verb and noun forms.
 */
#include "mcp/DenikAI.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace kvelo {
namespace {

// Different spellings lead to one product name, and the more specific match has to win: "Claude
// Code (VS Code)" is Claude Code although it also mentions VS Code, and "claude-code" must not end
// as plain Claude. A name that matches nothing, such as "Můj Agent", is shown unchanged.
TEST(DenikAIVety, JmenoKlienta) {
    const std::pair<std::optional<QString>, const char*> pripady[] = {
        {std::nullopt, "AI aplikace"},
        {QStringLiteral(""), "AI aplikace"},
        {QStringLiteral("claude-code"), "Claude Code"},
        {QStringLiteral("Claude Code (VS Code)"), "Claude Code"},
        {QStringLiteral("claude-ai"), "Claude"},
        {QStringLiteral("codex-mcp-client"), "Codex"},
        {QStringLiteral("OpenAI Agents"), "ChatGPT"},
        {QStringLiteral("Cursor"), "Cursor"},
        {QStringLiteral("Visual Studio Code"), "VS Code"},
        {QStringLiteral("GitHub Copilot"), "VS Code"},
        {QStringLiteral("lm-studio"), "LM Studio"},
        {QStringLiteral("Můj Agent"), "Můj Agent"},
    };
    for (const auto& [jmeno, ocekavane] : pripady) {
        // The dash only labels a missing name in the failure output.
        SCOPED_TRACE(jmeno.value_or("–").toStdString());
        EXPECT_EQ(DenikAI::jmenoKlienta(jmeno), QString::fromUtf8(ocekavane));
    }
}

TEST(DenikAIVety, VetaPodleVysledkuANastroje) {
    // Stands in for the library: it knows a single id and returns nothing for others, which is how
    // a deleted transcript looks to the sentence builder.
    const auto nazev = [](const QString& id) -> std::optional<QString> {
        if (id == u"20261118-143000") {
            return QStringLiteral("Porada");
        }
        return std::nullopt;
    };
    // Shared by all records of the table, as no sentence contains the time.
    const QString cas = QStringLiteral("2026-11-18T14:30:00Z");
    const QStringList porada{QStringLiteral("20261118-143000")};
    const QStringList smazany{QStringLiteral("20261101-090000")};
    // The result is weighed before the tool: "duverny", "jen-cist" and "chyba" each give their own
    // sentence, while an unknown code such as "vlastni-kod" reads like a success. Numbers come
    // from pocet, not from the length of the id list, so one id with a count of 45 gives "45
    // přepisů"; 1 takes "přepis" and 4 takes "přepisy". A tool or prompt without wording of its
    // own appears under its raw name.
    const std::pair<ZaznamPristupu, const char*> pripady[] = {
        {{cas, QStringLiteral("claude-ai"), "get_transcript", porada, 1, "ok"},
         "Claude četl přepis „Porada“."},
        {{cas, QStringLiteral("claude-code"), "search_transcripts", {}, 0, "duverny"},
         "Claude Code chtěl přepis z důvěrného projektu. Kvelo ho nevydalo."},
        // An unnamed client is "AI aplikace": the verbs agree with it.
        {{cas, std::nullopt, "list_transcripts", porada, 45, "ok"},
         "AI aplikace si vypsala seznam, 45 přepisů."},
        {{cas, std::nullopt, "search_transcripts", {}, 0, "ok"},
         "AI aplikace hledala v přepisech, nic nenašla."},
        {{cas, QString(), "search_transcripts", porada, 4, "ok"},
         "AI aplikace hledala v přepisech, našla 4 přepisy."},
        {{cas, std::nullopt, "get_transcript", {}, 0, "chyba"},
         "AI aplikace se ptala na přepis, který Kvelo nenašlo."},
        // LM Studio is neuter.
        {{cas, QStringLiteral("lm-studio"), "search_transcripts", {}, 0, "ok"},
         "LM Studio hledalo v přepisech, nic nenašlo."},
        {{cas, QStringLiteral("lm-studio"), "search_transcripts", porada, 4, "ok"},
         "LM Studio hledalo v přepisech, našlo 4 přepisy."},
        {{cas, QStringLiteral("lm-studio"), "get_transcript", porada, 1, "ok"},
         "LM Studio četlo přepis „Porada“."},
        {{cas, QStringLiteral("Cursor"), "prompt:kvelo-ukoly", {}, 0, "ok"},
         "Cursor použil předlohu „Úkoly ze schůzky“."},
        {{cas, QStringLiteral("Cursor"), "prompt:vlastni", {}, 0, "ok"},
         "Cursor použil předlohu „vlastni“."},
        {{cas, QStringLiteral("Cursor"), "get_transcript", smazany, 1, "ok"},
         "Cursor četl přepis, který už v knihovně není."},
        {{cas, QStringLiteral("Cursor"), "latest_transcript", {}, 0, "ok"}, "Cursor četl přepis."},
        {{cas, QStringLiteral("Cursor"), "get_excerpt", porada, 1, "ok"},
         "Cursor četl úryvek, přepis „Porada“."},
        {{cas, QStringLiteral("Cursor"), "rename_transcript", {}, 0, "jen-cist"},
         "Cursor chtěl přepis změnit. AI smí jen číst, nic se nezměnilo."},
        {{cas, QStringLiteral("Cursor"), "get_transcript", {}, 0, "chyba"},
         "Cursor se ptal na přepis, který Kvelo nenašlo."},
        {{cas, QStringLiteral("Cursor"), "search_transcripts", {}, 0, "ok"},
         "Cursor hledal v přepisech, nic nenašel."},
        {{cas, QStringLiteral("Cursor"), "search_transcripts", porada, 1, "ok"},
         "Cursor hledal v přepisech, našel 1 přepis."},
        {{cas, QStringLiteral("Cursor"), "search_transcripts", porada, 4, "ok"},
         "Cursor hledal v přepisech, našel 4 přepisy."},
        {{cas, QStringLiteral("Cursor"), "list_transcripts", {}, 0, "ok"},
         "Cursor si vypsal seznam, 0 přepisů."},
        {{cas, QStringLiteral("Cursor"), "list_projects", {}, 0, "ok"},
         "Cursor si vypsal projekty."},
        {{cas, QStringLiteral("Cursor"), "assign_project", porada, 1, "ok"},
         "Cursor přesunul do jiného projektu přepis „Porada“."},
        {{cas, QStringLiteral("Cursor"), "rename_transcript", porada, 1, "ok"},
         "Cursor přejmenoval přepis „Porada“."},
        {{cas, QStringLiteral("Cursor"), "export_all", {}, 0, "ok"}, "Cursor použil export_all."},
        {{cas, QStringLiteral("Cursor"), "get_transcript", {}, 0, "vlastni-kod"},
         "Cursor četl přepis."},
    };
    for (const auto& [zaznam, ocekavana] : pripady) {
        // Names the failing row by its expected sentence.
        SCOPED_TRACE(ocekavana);
        EXPECT_EQ(DenikAI::veta(zaznam, nazev), QString::fromUtf8(ocekavana));
    }
}

// The stored time is UTC but is shown in the local zone: one hour ahead of UTC, 14:30Z reads "18.
// 11. 15:30". The expected text is therefore computed through toLocalTime, so the test holds in
// any zone.
TEST(DenikAIVety, KdyJeDenMesicHodinaAMinuty) {
    ZaznamPristupu z{QStringLiteral("2026-11-18T14:30:00Z"), {}, "get_transcript", {}, 0, "ok"};
    const QDateTime mistni =
        QDateTime(QDate(2026, 11, 18), QTime(14, 30), QTimeZone::utc()).toLocalTime();
    // Only the minutes are padded to two digits; day, month and hour are not, so five past nine is
    // 9:05.
    EXPECT_EQ(DenikAI::kdy(z), QStringLiteral("%1. %2. %3:%4")
                                   .arg(mistni.date().day())
                                   .arg(mistni.date().month())
                                   .arg(mistni.time().hour())
                                   .arg(mistni.time().minute(), 2, 10, QChar(u'0')));
    // Checks the shape on its own, independently of the values computed above.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9]{1,2}\\. [0-9]{1,2}\\. [0-9]{1,2}:[0-9]{2}$"))
            .match(DenikAI::kdy(z))
            .hasMatch());
    // A time that is not in the exact stored form gives an empty text instead of a guess: a bare
    // date, fractions of a second, or a space in place of the T are all refused.
    for (const char* spatny : {"", "2026-11-18", "2026-11-18T14:30:00.5Z", "2026-11-18 14:30:00"}) {
        z.cas = QString::fromUtf8(spatny);
        EXPECT_EQ(DenikAI::kdy(z), QString()) << spatny;
    }
}

}  // namespace
}  // namespace kvelo
