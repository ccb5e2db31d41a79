// Feeds arbitrary Unicode text, cut into timed segments of the three tracks,
// through the text helpers and every text step of transcription. Besides not
// crashing, each step must keep the promises its callers rely on: tidied
// texts and comparison keys carry no stray spaces, filtered segments come
// sorted, echo removal changes only the microphone track, and paragraphs are
// numbered in order.

#include "core/Unicode.h"
#include "koren/Zapoj.h"
#include "transcription/ZpHalucinace.h"
#include "transcription/ZpOdstavce.h"
#include "transcription/ZpOpakovani.h"
#include "transcription/ZpOzvena.h"
#include "transcription/ZpSmycky.h"
#include "transcription/ZpText.h"

#include "Over.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

using namespace kvelo;

// Only U+0020 counts here, so a tab at either end passes, and so does an empty text.
bool bezKrajnichMezer(const QString& text) {
    return !text.startsWith(QLatin1Char(' ')) && !text.endsWith(QLatin1Char(' '));
}

void overPomocniky(const QString& text) {
    const QString klic = zpNormalizuj(text);
    over(bezKrajnichMezer(klic) && !klic.contains(QLatin1String("  ")));
    const QString uhlazeny = zpUhladText(text);
    over(bezKrajnichMezer(uhlazeny) && !uhlazeny.contains(QChar(0xFFFD)));
    // Lengths are compared in Unicode scalars, not UTF-16 units, so swapping one character for
    // another passes even where one of them needs a surrogate pair.
    over(Unicode::skalary(zpOpravJSON(text)).size() == Unicode::skalary(text).size());
    // An implication: a text with letters must also count as alphanumeric, while digits alone may
    // fail the first test.
    over(!zpMaPismena(text) || zpMaAlfanumericke(text));
    over(Unicode::skalary(Unicode::bezRidicichZnaku(text)).size() == Unicode::skalary(text).size());
    over(zpPocetSlov(zpSbalOpakovani(text)) <= zpPocetSlov(text));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvelo::zapoj();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider vstup(data, size);
    std::vector<ZpUsek> useky;
    double cas = 0;
    // Each round draws at least one byte while any remain, and the cap of 64 bounds the cost of
    // the later steps.
    while (vstup.remaining_bytes() > 0 && useky.size() < 64) {
        const Stopa stopa = vstup.PickValueInArray({Stopa::mic, Stopa::system, Stopa::mono});
        // The step runs from -2.0 to 6.0 s, so starts can go backwards or below zero: draws of 15
        // and then -20 give 1.5 and -0.5. The sort check below needs such unordered input.
        cas += vstup.ConsumeIntegralInRange<int>(-20, 60) / 10.0;
        const double delka = vstup.ConsumeIntegralInRange<int>(0, 80) / 10.0;
        // The string can end before 200 bytes at a backslash followed by another character, which
        // leaves data for further segments.
        const std::string bajty = vstup.ConsumeRandomLengthString(200);
        const QString text =
            Unicode::zUtf8(QByteArray(bajty.data(), static_cast<qsizetype>(bajty.size())));
        overPomocniky(text);
        useky.push_back({stopa, cas, cas + delka, text});
    }

    zpPopisSmycek(useky);
    const auto filtrovane = zpOdfiltrujHalucinace(useky, {"en", "de"});
    // The comparison is strict, so segments with equal starts pass in either order.
    over(std::is_sorted(filtrovane.begin(), filtrovane.end(),
                        [](const ZpUsek& a, const ZpUsek& b) { return a.od < b.od; }));
    const auto bezSmycek = zpSbalSmycky(filtrovane);
    over(bezSmycek.size() <= filtrovane.size());

    // With a last start of 40 s, the first callback drops from -20 to -44 at 20 s, and the last
    // one turns true for midpoints past 30 s.
    const double hranice = cas / 2;
    const auto bezOzveny = zpOdstranOzvenu(
        bezSmycek, [hranice](double od, double) { return od < hranice ? -20.0 : -44.0; },
        [](double od, double) -> std::optional<double> {
            // The cast truncates toward zero, so starts from 3.0 up to 4.0 have no level, nor does
            // -0.5.
            if (static_cast<int>(od) % 3 == 0) {
                return std::nullopt;
            }
            return -22.0;
        },
        [hranice](double od, double konec) { return (od + konec) / 2 > hranice * 1.5; });
    over(bezOzveny.size() <= bezSmycek.size());
    const auto jinaNezMic = [](const std::vector<ZpUsek>& seznam) {
        std::vector<ZpUsek> vysledek;
        std::copy_if(seznam.begin(), seznam.end(), std::back_inserter(vysledek),
                     [](const ZpUsek& u) { return u.stopa != Stopa::mic; });
        return vysledek;
    };
    // Order counts too, as the copy keeps it.
    over(jinaNezMic(bezOzveny) == jinaNezMic(bezSmycek));

    const auto odstavce = zpSlozOdstavce(bezOzveny);
    for (size_t i = 0; i < odstavce.size(); ++i) {
        // Paragraph times must not be negative, although segment starts can be.
        over(odstavce[i].id == static_cast<int>(i) && odstavce[i].cas >= 0);
        over(!odstavce[i].text.isEmpty());
    }
    const QStringList mluvci = zpPoradiMluvcich(odstavce);
    const auto prevzate = zpPrevezmiJmenaMluvcich(odstavce, mluvci, {QStringLiteral("Pavla")});
    over(prevzate.odstavce.size() == odstavce.size() && prevzate.mluvci.size() == mluvci.size());
    return 0;
}
