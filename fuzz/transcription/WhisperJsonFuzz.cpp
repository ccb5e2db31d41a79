// Feeds arbitrary bytes to the reader of the recogniser's JSON result, with
// and without a voice-activity table, and what it reads to the text steps
// that follow it. Besides not crashing, every segment read must have text and
// an end no earlier than its start, and echo removal never adds a segment.

#include "koren/Zapoj.h"
#include "transcription/ZpHalucinace.h"
#include "transcription/ZpOdstavce.h"
#include "transcription/ZpOzvena.h"
#include "transcription/ZpSmycky.h"
#include "transcription/ZpWhisperJSON.h"

#include "Over.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvelo::zapoj();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvelo;
    const QByteArray bajty(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ZpCasy kazdeCasy[] = {
        ZpCasy::primo(),
        ZpCasy::bezTabulky(),
        ZpCasy::podleTabulky(
            {{0.0, 0.77, 0.0, 0.77}, {6.98, 13.05, 6.48, 12.55}, {19.97, 20.54, 12.75, 13.32}}),
    };
    std::vector<ZpUsek> vse;
    const Stopa stopy[] = {Stopa::mic, Stopa::system, Stopa::mono};
    for (size_t i = 0; i < std::size(kazdeCasy); ++i) {
        const auto useky =
            zpParsujWhisperJSON(bajty, 30.0 * static_cast<double>(i), stopy[i], kazdeCasy[i]);
        if (!useky) {
            return 0;
        }
        for (const ZpUsek& u : *useky) {
            over(!u.text.isEmpty());
            over(!std::isnan(u.od) && !std::isnan(u.konec));
            over(u.konec >= u.od);
        }
        zpPopisSmycek(*useky);
        vse.insert(vse.end(), useky->begin(), useky->end());
    }

    const auto ciste = zpSbalSmycky(zpOdfiltrujHalucinace(vse, {"cs", "en"}));
    const auto bezOzveny = zpOdstranOzvenu(
        ciste, [](double od, double) { return od < 20 ? -20.0 : -45.0; },
        [](double od, double) { return od < 40 ? -18.0 : -25.0; });
    over(bezOzveny.size() <= ciste.size());
    const auto odstavce = zpSlozOdstavce(bezOzveny);
    zpPoradiMluvcich(odstavce);
    return 0;
}
