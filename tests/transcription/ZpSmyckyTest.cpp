/*
 * Runs tables of labelled cases through two ways of handling loops in a transcript: zpSbalSmycky
 * drops repeated segments, and zpPopisSmycek turns loops into short Czech descriptions. Each row
 * pairs its input with the strings expected back, in order. The description rows vary only the
 * wording, and segmenty supplies the track and the times.
 */
#include "transcription/ZpSmycky.h"

#include "Pripravky.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::texty;
using test::u;

// Copies match regardless of case and punctuation, and the first one's spelling survives. The
// pause runs from the remembered end to the next start and may be exactly two seconds: 3 to 5 and
// 6 to 8 in the first row still make repeats, while 1 to 3.01 does not. A dropped copy moves that
// end, so after the one ending at 6 a start at 7.5 is 1.5 s away, not 6.5 s. In the last row equal
// starts keep their input order, which puts "Ne." between the two copies.
TEST(ZpSbalSmycky, DropsRepeatsOfTheSameTrackWithinTwoSeconds) {
    const struct {
        const char* nazev;
        std::vector<ZpUsek> useky;
        QStringList zbyle;
    } pripady[] = {
        {"four in a row",
         {{Stopa::mic, 0, 1, "Tak jo."},
          {Stopa::mic, 2, 3, "tak jo"},
          {Stopa::mic, 5, 6, "Tak, jo!"},
          {Stopa::mic, 8, 9, "Tak jo."}},
         {"Tak jo."}},
        {"on two tracks",
         {{Stopa::mic, 0, 1, "Tak jo."}, {Stopa::system, 1.5, 2.5, "Tak jo."}},
         {"Tak jo.", "Tak jo."}},
        {"another track in between does not break the run",
         {{Stopa::mic, 0, 1, "Tak jo."},
          {Stopa::system, 1.2, 1.8, "Cože?"},
          {Stopa::mic, 2, 3, "Tak jo."}},
         {"Tak jo.", "Cože?"}},
        {"a pause longer than two seconds",
         {{Stopa::mic, 0, 1, "Tak jo."}, {Stopa::mic, 3.01, 4, "Tak jo."}},
         {"Tak jo.", "Tak jo."}},
        {"the dropped copy extends the remembered end",
         {{Stopa::mic, 0, 1, "Tak jo."},
          {Stopa::mic, 2, 6, "Tak jo."},
          {Stopa::mic, 7.5, 8, "Tak jo."}},
         {"Tak jo."}},
        {"something else in between",
         {{Stopa::mic, 0, 1, "Tak jo."}, {Stopa::mic, 1, 2, "Ne."}, {Stopa::mic, 2, 3, "Tak jo."}},
         {"Tak jo.", "Ne.", "Tak jo."}},
        {"sorted by start first",
         {{Stopa::mic, 2, 3, "Tak jo."}, {Stopa::mic, 0, 1, "Tak jo."}, {Stopa::mic, 0, 1, "Ne."}},
         {"Tak jo.", "Ne.", "Tak jo."}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(texty(zpSbalSmycky(p.useky)), p.zbyle);
    }
}

// Lays the texts end to end on one track: three of them get 0 to 1, 1 to 2 and 2 to 3 s. The
// parameter hides test::texty inside this function.
std::vector<ZpUsek> segmenty(const QStringList& texty) {
    std::vector<ZpUsek> vysledek;
    double od = 0;
    for (const QString& text : texty) {
        vysledek.push_back({Stopa::mic, od, od + 1, text});
        od += 1;
    }
    return vysledek;
}

TEST(ZpPopisSmycek, DescribesRunsOfEqualSegmentsAndRepeatsInsideOne) {
    // Eight copies make 16 words; the first two are the phrase itself, so 14 count as repeated.
    const QString osmkrat = u("dobrý den ").repeated(8).trimmed();
    const QString dlouhy = u("Prosím, ještě jednou, prosím, ještě jednou a znovu a znovu a znovu");
    // A run is reported once, when it reaches four, and quotes the copy that completed it, hence
    // "Tak, jo." in the first row.
    const struct {
        const char* nazev;
        QStringList texty;
        QStringList popisy;
    } pripady[] = {
        {"four equal two-word segments",
         {"Tak jo.", "tak jo", "Tak jo!", "Tak, jo."},
         {u("4× „Tak, jo.“")}},
        {"three are not a loop", {"Tak jo.", "Tak jo.", "Tak jo."}, {}},
        {"one-word segments are not a loop",
         {u("Jasně."), u("Jasně."), u("Jasně."), u("Jasně.")},
         {}},
        {"a longer run adds nothing more",
         {"Tak jo.", "Tak jo.", "Tak jo.", "Tak jo.", "Tak jo.", "Tak jo."},
         {u("4× „Tak jo.“")}},
        {"a broken run starts again",
         {"Tak jo.", "Tak jo.", "Tak jo.", "Ne.", "Tak jo.", "Tak jo.", "Tak jo.", "Tak jo."},
         {u("4× „Tak jo.“")}},
        {"a phrase repeated inside one segment",
         {osmkrat},
         {u("opakování 14 slov v „") + osmkrat.left(40) + u("…“")}},
        {"nine repeated words are too few", {u("ano ").repeated(10).trimmed()}, {}},
        {"segments first, then repeats inside",
         {osmkrat, osmkrat, osmkrat, osmkrat},
         {u("4× „") + osmkrat.left(40) + u("“"),
          u("opakování 14 slov v „") + osmkrat.left(40) + u("…“"),
          u("opakování 14 slov v „") + osmkrat.left(40) + u("…“"),
          u("opakování 14 slov v „") + osmkrat.left(40) + u("…“"),
          u("opakování 14 slov v „") + osmkrat.left(40) + u("…“")}},
        {"no loop", {dlouhy}, {}},
        {"nothing", {}, {}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(zpPopisSmycek(segmenty(p.texty)), p.popisy);
    }
}

TEST(ZpPopisSmycek, CutsQuotedTextAtForty) {
    // Forty user-perceived characters: a letter with a combining mark is one.
    const QString text = u("e\u0301").repeated(45) + u(" x");
    const auto popisy = zpPopisSmycek(segmenty({text, text, text, text}));
    ASSERT_EQ(popisy.size(), 1);
    EXPECT_EQ(popisy[0], u("4× „") + u("e\u0301").repeated(40) + u("“"));
}

}  // namespace
}  // namespace kvelo
