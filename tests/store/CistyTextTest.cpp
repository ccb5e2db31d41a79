/*
 * Pins down the plain text made from transcripts: telo strips the marks from a body, text adds the
 * title and the date line and joins several transcripts, and nazevSouboru builds a file name. The
 * later tests share the prepis helper, so their date and length are the same throughout.
 */
#include "store/CistyText.h"

#include "Pripravky.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::u;

TEST(CistyText, BodyLosesMarkdownMarks) {
    // The near misses matter as much as the hits: six hashes make a heading but seven stay as
    // text, and double underscores go while single ones stay. A label gets a space only if none
    // follows it.
    const struct {
        const char* nazev;
        QString markdown;
        QString text;
    } pripady[] = {
        {"paragraph", u("**[00:01:02] Já:** Dobrý den."), u("[00:01:02] Já: Dobrý den.")},
        {"bold inside", u("**[00:00:01] Eva:**  To je **důležité** a__tohle__ i_tohle_"),
         u("[00:00:01] Eva:  To je důležité atohle i_tohle_")},
        {"no space after the label", u("**[100:00:00] Eva:**text"), u("[100:00:00] Eva: text")},
        {"headings", u("# Porada\n###### Malý\n####### Moc"), u("Porada\nMalý\n####### Moc")},
        {"line ends", u("a\r\n\r\nb\r\n"), u("a\n\nb")},
        {"blank lines", u("\n \n\t\na\n\n\n\nb\n\n \n"), u("a\n\nb")},
        {"leading spaces", u("  \todsazeno\t \n\u00A0pevná mezera"),
         u("odsazeno\n\u00A0pevná mezera")},
        {"empty", QString(), QString()},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        EXPECT_EQ(CistyText::telo(p.markdown), p.text);
    }
}

Prepis prepis(const char* nazev, const char* telo) {
    Prepis p;
    p.id = u("20261118-143000");
    p.nazev = u(nazev);
    p.datum = QDateTime(QDate(2026, 11, 8), QTime(9, 5));
    // 3725 s is 1 h 2 min 5 s; the expected texts drop the seconds.
    p.delka = 3725;
    p.telo = u(telo);
    return p;
}

TEST(CistyText, OneTranscript) {
    EXPECT_EQ(CistyText::text(prepis(" Porada\n", "**[00:00:04] Já:** Ahoj")),
              u("Porada\n8. 11. 2026 9:05, 1 h 2 min\n\n[00:00:04] Já: Ahoj\n"));
}

TEST(CistyText, SeveralTranscripts) {
    const QList<Prepis> prepisy = {prepis("První", "Text jedna"), prepis("Druhý", "Text dva")};
    EXPECT_EQ(CistyText::text(prepisy), u("První\n8. 11. 2026 9:05, 1 h 2 min\n\nText jedna\n"
                                          "\n----------\n\n"
                                          "Druhý\n8. 11. 2026 9:05, 1 h 2 min\n\nText dva\n"));
    EXPECT_EQ(CistyText::text(QList<Prepis>()), QString());
}

TEST(CistyText, FileName) {
    EXPECT_EQ(CistyText::nazevSouboru(prepis("Plán: Q1", "")), u("2026-11-08 0905 Plán - Q1.txt"));
    EXPECT_EQ(CistyText::nazevSouboru(prepis("???", "")), u("2026-11-08 0905 Bez názvu.txt"));
}

}  // namespace
}  // namespace kvelo
