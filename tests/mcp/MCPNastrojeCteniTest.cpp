/*
 * Calls the MCP tools that hand out transcript text (get_transcript, get_excerpt,
 * latest_transcript) on a library of files written to disk and compares the replies word for word.
 * The fixture's uloz and zapis put transcripts in place, volej runs a tool by name with JSON
 * arguments, and the reply carries its text, an error flag and the ids it showed. Many expected
 * texts come from calling MCPData or MCPUryvek directly, so those checks pin how a tool reads its
 * arguments and finds the transcript, not how the helper formats it.
 */
#include "KnihovnaProAI.h"

#include "mcp/MCPData.h"
#include "mcp/MCPUryvek.h"
#include "store/OdlozeneSoubory.h"

namespace kvelo {
namespace {

using test::KnihovnaProAI;
using test::Odpoved;

// Speeches start at 0, 300 and 600 seconds, so the 330 used for an excerpt falls inside the second
// one.
const QString telo = QStringLiteral(
    "**[00:00:00] Já:** Dobrý den.\n\n**[00:05:00] Ostatní:** Pošlu nabídku.\n\n"
    "**[00:10:00] Já:** Díky.");

TEST_F(KnihovnaProAI, GetTranscriptVratiSouborPresneJakJeUlozeny) {
    // Edited by hand: an unknown front-matter key, no title line, a blank
    // line inside a paragraph and Windows line ends.
    const QByteArray rucni =
        "---\r\nid: 20261101-100000\r\nnazev: Ručně\r\nvlastni: pole\r\n---\r\n\r\n"
        "**[00:00:03] Já:** Ahoj,\r\n\r\njak se máš?\r\n";
    const QString cesta = zapis("Klient/rucne.md", rucni);
    const Odpoved o = volej("get_transcript", {{"id", "20261101-100000"}});
    EXPECT_EQ(o.text,
              QStringLiteral("File: ") + cesta + QStringLiteral("\n\n") + QString::fromUtf8(rucni));
    EXPECT_EQ(o.sber.ids, QStringList{"20261101-100000"});

    const Prepis p = *Prepis::nacti(cesta);
    // One transcript is reached three ways here: by id above, by file name now and by title below,
    // where "ručně" matches "Ručně". The format name ignores case as well.
    EXPECT_EQ(volej("get_transcript", {{"id", "rucne.md"}, {"format", "PLAIN"}}).text,
              MCPData::prosty(p));
    // The plain form turns "Ahoj,\r\n\r\njak" into "Ahoj,\njak": the carriage returns and the
    // blank line inside the speech are gone.
    EXPECT_TRUE(MCPData::prosty(p).endsWith(QStringLiteral("\nJá: Ahoj,\njak se máš?\n")));
    EXPECT_EQ(volej("get_transcript", {{"id", "ručně"}, {"range", "0-10"}}).text,
              MCPUryvek::cast(p, 0, 10, false));

    ocekavejChyby(
        "get_transcript",
        {
            {{}, "Missing required argument 'id'."},
            {{{"id", true}}, "Argument 'id' must be a string."},
            {{{"id", "ručně"}, {"format", "html"}},
             "Argument 'format' must be \"markdown\" or \"plain\"."},
            {{{"id", "ručně"}, {"range", "nesmysl"}},
             "Argument 'range' must look like \"00:10:00-00:20:00\" (got \"nesmysl\"). Use "
             "\"00:45:00-\" "
             "for \"to the end\"."},
        });
}

TEST_F(KnihovnaProAI, SmazanyPoVypisuSeNenajdeANactenySeVypiseZeZaznamu) {
    const QString cesta = uloz(prepis("20261101-100000", "Porada", "Klient", telo));
    EXPECT_FALSE(volej("list_transcripts").chyba);
    // This copy has to be taken before the file is removed, because the last check needs a
    // transcript that is loaded but no longer on disk.
    const Prepis nacteny = MCPData::knihovna().viditelne.first();
    ASSERT_TRUE(QFile::remove(cesta));

    const Odpoved o = volej("get_transcript", {{"id", "20261101-100000"}});
    EXPECT_TRUE(o.chyba);
    EXPECT_EQ(o.text, QStringLiteral("No transcript matches \"20261101-100000\". Use "
                                     "list_transcripts or search_transcripts to find the id."));
    // A file that goes between loading the library and reading it is
    // answered from what was loaded.
    EXPECT_EQ(MCPData::markdown(nacteny),
              QStringLiteral("File: ") + cesta + QStringLiteral("\n\n") + nacteny.markdown());
}

TEST_F(KnihovnaProAI, GetExcerptKolemCasuNeboVyrazu) {
    const Prepis p = *Prepis::nacti(uloz(prepis("20261101-100000", "Porada", "Klient", telo)));
    const QString id = p.id;
    // Brackets around the time are accepted, and 00:05:30 becomes 5 * 60 + 30 = 330 seconds.
    EXPECT_EQ(volej("get_excerpt", {{"id", id}, {"at", "[00:05:30]"}, {"context", 0}}).text,
              MCPUryvek::kolemCasu(p, 330, 0));
    // With both arguments given, 'at' wins over 'query', and a missing 'context' counts as 2.
    EXPECT_EQ(volej("get_excerpt", {{"id", id}, {"at", "5:00"}, {"query", "díky"}}).text,
              MCPUryvek::kolemCasu(p, 300, 2));
    // A context of 99 is lowered to 20, while -1 is refused below. "poslu" finds "Pošlu" because
    // accents and case are ignored.
    EXPECT_EQ(volej("get_excerpt", {{"id", id}, {"query", "poslu"}, {"context", 99}}).text,
              MCPUryvek::kolemVyrazu(p, QStringLiteral("poslu"), 20));

    // The second case has two wrong arguments and expects the message for 'context', so that one
    // is checked before 'at'.
    ocekavejChyby("get_excerpt", {
                                     {{{"id", id}},
                                      "Pass 'at' (a moment such as \"00:12:30\") or 'query' (a "
                                      "word or phrase to find in this "
                                      "transcript)."},
                                     {{{"id", id}, {"at", "x"}, {"context", -1}},
                                      "Argument 'context' must be a whole number from 0 to 20."},
                                     {{{"id", id}, {"at", "půl"}},
                                      "Argument 'at' must be a time such as \"00:12:30\", "
                                      "\"12:30\" or seconds (got \"půl\")."},
                                 });
}

TEST_F(KnihovnaProAI, LatestTranscriptNikdyNevydaDuverny) {
    projekty(
        R"([{"nazev":"Tajné","barva":"#000000","duverny":true},{"nazev":"Prázdný","barva":"#000000"}])");
    const Prepis klient = *Prepis::nacti(uloz(prepis("20261101-100000", "Starší", "Klient", telo)));
    const Prepis banka = *Prepis::nacti(uloz(prepis("20261102-100000", "Novější", "Banka", telo)));
    // The confidential transcript is the newest of the three, so picking the latest before
    // filtering would return it.
    uloz(prepis("20261103-100000", "Nejnovější tajná", "Tajné", telo));

    Odpoved o = volej("latest_transcript");
    EXPECT_EQ(o.text, MCPData::markdown(banka));
    EXPECT_EQ(o.sber.ids, QStringList{"20261102-100000"});
    EXPECT_EQ(
        volej("latest_transcript", {{"project", "klie"}, {"format", "plain"}}).text,
        QStringLiteral("Project \"klie\" interpreted as \"Klient\".\n") + MCPData::prosty(klient));
    // "prazdny" differs from the project's name just in case and accents, so no "interpreted as"
    // line is added, unlike for the partial "klie".
    EXPECT_EQ(volej("latest_transcript", {{"project", "prazdny"}}).text,
              QStringLiteral("No transcripts in project Prázdný yet."));

    o = volej("latest_transcript", {{"project", "Tajné"}});
    EXPECT_TRUE(o.chyba);
    EXPECT_TRUE(
        o.text.startsWith(QStringLiteral("Unknown project \"Tajné\". Existing projects: ")));
    // The reply repeats the requested name in quotes, so the check looks for the name followed by
    // a comma, as it would stand in the list of projects.
    EXPECT_FALSE(o.text.contains(QStringLiteral("Tajné,")));
    EXPECT_TRUE(o.sber.duverny);
}

TEST_F(KnihovnaProAI, NestazenySouborSePredCtenimStahne) {
    const QString cesta = uloz(prepis("20261101-100000", "Porada", "Klient", telo));
    MCPData::knihovna();  // the header cache learns the file
    bool stazeno = false;
    Sklad::nastavTestOdlozeny([&](const QString& url) { return url == cesta && !stazeno; });
    Sklad::nastavTestStazeni([&](const QString&) { stazeno = true; });
    const Odpoved o = volej("get_transcript", {{"id", "20261101-100000"}, {"format", "plain"}});
    // Both hooks capture locals by reference, so they are cleared before the ASSERT below, which
    // can leave the test early.
    Sklad::nastavTestOdlozeny({});
    Sklad::nastavTestStazeni({});
    EXPECT_TRUE(stazeno);
    ASSERT_FALSE(o.chyba) << o.text.toStdString();
    EXPECT_TRUE(
        o.text.endsWith(QStringLiteral("Já: Dobrý den.\nOstatní: Pošlu nabídku.\nJá: Díky.\n")));
}

}  // namespace
}  // namespace kvelo
