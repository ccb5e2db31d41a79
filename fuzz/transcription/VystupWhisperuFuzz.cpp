// Feeds arbitrary bytes to the readers of what whisper-cli leaves behind: its
// log lines (the voice-activity rows and the language detection), the
// language of its JSON output and the table file. Besides not crashing, a
// row read from a line must hold four numbers, a language two or three
// lower-case letters, and a table read back must survive being written again.

#include "transcription/JazykLogika.h"
#include "transcription/PrepisWhisperem.h"

#include "Over.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

bool jeKod(const QString& kod) {
    if (kod.size() < 2 || kod.size() > 3) {
        return false;
    }
    for (const QChar c : kod) {
        if (c < QLatin1Char('a') || c > QLatin1Char('z')) {
            return false;
        }
    }
    return true;
}

bool konecne(const kvelo::ZpVadUsek& u) {
    return std::isfinite(u.orig0) && std::isfinite(u.orig1) && std::isfinite(u.vad0) &&
           std::isfinite(u.vad1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvelo;
    const QByteArray bajty(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(bajty);

    for (const QString& radek : text.split(QLatin1Char('\n'))) {
        if (const auto usek = zpParsujVadRadek(radek)) {
            over(radek.contains(QLatin1String("vad_segment_info")));
            over(!std::isnan(usek->orig0) && !std::isnan(usek->vad1));
        }
    }
    if (const auto zjisteno = JazykLogika::parsujZjisteni(text)) {
        over(jeKod(zjisteno->kod) && !zjisteno->reci);
    }
    JazykLogika::parsujDelkuReci(text);
    if (const auto jazyk = zpJazykZWhisperJSON(bajty)) {
        over(jeKod(*jazyk));
    }
    if (const auto tabulka = zpCtiVadTabulku(bajty)) {
        if (std::all_of(tabulka->begin(), tabulka->end(), konecne)) {
            over(zpCtiVadTabulku(zpVadTabulkaJSON(*tabulka)) == tabulka);
        }
    }
    return 0;
}
