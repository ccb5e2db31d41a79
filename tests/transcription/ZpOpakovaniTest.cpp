#include "transcription/ZpOpakovani.h"

#include "Pripravky.h"

#include <gtest/gtest.h>

namespace kvelo {
namespace {

using test::u;

TEST(ZpSbalOpakovani, CollapsesLongRepetitionsToTheirFirstCopy) {
    const struct {
        const char* text;
        const char* vysledek;
    } pripady[] = {
        {"a to je a to je a to je a to je a to je konec", "a to je konec"},
        {"ne ne ne, to ne", "ne ne ne, to ne"},                    // three times is not a loop
        {"ano ano ano ano ano", "ano"},                            // one word five times
        {"ano ano ano ano", "ano ano ano ano"},                    // fewer than five words at all
        {"tak tak tak tak x y", "tak tak tak tak x y"},            // one word four times
        {"dobrý den dobrý den dobrý den dobrý den", "dobrý den"},  // two words four times
        {"dobrý den dobrý den dobrý den x", "dobrý den dobrý den dobrý den x"},
        {"Jo, jo. JO! jo… jó", "Jo,"},                   // copies compared by key
        {"... ... ... ... ...", "... ... ... ... ..."},  // punctuation is no word
        {"a  b   c d  e", "a b c d e"},                  // spaces are unified
        // The shortest loop goes first, then everything is looked at again.
        {"x x x x x y z x y z x y z", "x y z"},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.text);
        EXPECT_EQ(zpSbalOpakovani(u(p.text)), u(p.vysledek));
    }
}

TEST(ZpSbalOpakovani, LongerPhrasesNeedLongerTexts) {
    // A phrase of five words repeated three times fits only when the text has
    // at least fifteen words; past 36 words the longest phrase is 12 words.
    const QString fraze = u("jedna dva tri ctyri pet ");
    EXPECT_EQ(zpSbalOpakovani((fraze + fraze + fraze).trimmed()), fraze.trimmed());
    const QString dvanact = u("a b c d e f g h i j k l ");
    EXPECT_EQ(zpSbalOpakovani((dvanact + dvanact + dvanact).trimmed()), dvanact.trimmed());
    const QString trinact = dvanact + u("m ");
    EXPECT_EQ(zpSbalOpakovani((trinact + trinact + trinact).trimmed()),
              (trinact + trinact + trinact).trimmed());
}

}  // namespace
}  // namespace kvelo
