// Feeds arbitrary bytes to the transcript reader, the paragraph reader and
// the plain-text form. Besides not crashing, a text the reader accepts must
// be written in a form that reads back, and writing what was read back must
// settle after one round. Carriage returns are left out of that comparison:
// a line that ends in one is written with it before its line feed, and the
// next reading takes the pair for a Windows line end.

#include "core/Unicode.h"
#include "koren/Zapoj.h"
#include "store/CistyText.h"
#include "store/Prepis.h"

#include "Over.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvelo::zapoj();
    // The project of a file depends on the transcripts folder; fix it so the
    // reader never consults the user's settings.
    setenv("KVELO_KNIHOVNA", "/nonexistent/kvelo-knihovna", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvelo;
    const QString text = Unicode::zUtf8(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const QString url = QStringLiteral("/nonexistent/kvelo-knihovna/Projekt/2026-01-02 0304 x.md");

    const auto odstavce = Prepis::parsujOdstavce(text);
    Prepis::parsujOdstavce(telo(odstavce));
    CistyText::telo(text);

    const auto prepis = Prepis::parsuj(text, url);
    if (!prepis) {
        return 0;
    }
    const auto znovu = Prepis::parsuj(prepis->markdown(), url);
    over(znovu.has_value());
    over(znovu->id == prepis->id);
    const QString ustaleny = znovu->markdown();
    const auto potreti = Prepis::parsuj(ustaleny, url);
    over(potreti.has_value());
    auto bezCr = [](QString text) { return text.remove(QLatin1Char('\r')); };
    over(bezCr(potreti->markdown()) == bezCr(ustaleny));
    CistyText::text(*prepis);
    return 0;
}
