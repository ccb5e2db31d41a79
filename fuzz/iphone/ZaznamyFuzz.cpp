// Feeds arbitrary bytes to the reader of the phone takeover's record file.
// Besides not crashing, what it reads must survive a round through the
// writer unchanged, and a write must leave a file that reads back whole with
// exactly one library beside the ones that were readable: a damaged file
// reads as empty and is replaced, never half-merged.

#include "iphone/PrevzetiIPhone.h"
#include "koren/Zapoj.h"

#include "Over.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// Removed when the fuzzer ends.
const QTemporaryDir& slozka() {
    static const QTemporaryDir s;
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvelo::zapoj();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvelo;
    const QString soubor = slozka().filePath(QStringLiteral("iphone-prevzate.json"));
    const QString knihovna = QStringLiteral("/knihovna");
    {
        QFile f(soubor);
        over(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const auto precteno = PrevzetiIPhone::nactiZaznamy(soubor, knihovna);
    const auto jina = PrevzetiIPhone::nactiZaznamy(soubor, QStringLiteral("/jina"));

    PrevzetiIPhone::Zaznamy nove = precteno.value_or(PrevzetiIPhone::Zaznamy());
    nove.insert(QStringLiteral("20261118-143012"), {QString(64, QLatin1Char('a')), std::nullopt});
    PrevzetiIPhone::ulozZaznamy(nove, soubor, knihovna);
    over(PrevzetiIPhone::nactiZaznamy(soubor, knihovna) == nove);
    // Another library's set stays only when the file was sound before.
    const auto jinaPo = PrevzetiIPhone::nactiZaznamy(soubor, QStringLiteral("/jina"));
    over(!jinaPo || jinaPo == jina);
    return 0;
}
