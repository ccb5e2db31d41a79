// Feeds arbitrary bytes, as a segment file, to the CAF reader and to the
// device-switch test's measurements that read segments. Besides not
// crashing, an accepted file has a usable rate and channel count, its frames
// lie inside the file, and a read returns exactly the frames asked for.

#include "devicetest/TestPrepnutiMereni.h"
#include "devicetest/TestovaciSum.h"
#include "recorder/CafCteni.h"

#include "Over.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <unistd.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvelo;
    const QString cesta =
        QDir::tempPath() + QStringLiteral("/kvelo-fuzz-caf-%1.caf").arg(::getpid());
    {
        QFile f(cesta);
        over(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    if (const auto caf = CafCteni::otevri(cesta)) {
        over(caf->frekvence() >= 1.0 && caf->frekvence() <= 1'000'000.0);
        over(caf->kanaly() > 0);
        over(caf->snimku() >= 0);
        over(caf->snimku() <= static_cast<std::int64_t>(size) / caf->kanaly());
        const std::int64_t pocet = std::min<std::int64_t>(caf->snimku(), 4096);
        const auto vzorky = caf->cti(0, pocet);
        over(vzorky && vzorky->size() == static_cast<std::size_t>(pocet * caf->kanaly()));
        over(!caf->cti(caf->snimku(), 1));
    }
    for (const BehNul& b : testBehyNul(cesta, 0.0)) {
        over(b.od >= 0 && b.delka >= 0);
    }
    if (const auto mono = testNactiMono(cesta, 0, 64, 48000)) {
        over(!mono->empty());
    }
    static const std::vector<float> ref = TestovaciSum::vzorky(8000, 2);
    static const std::vector<double> energie = testEnergie(ref);
    testObsahPredelu(cesta, 0, cesta, 0.5, ref, energie, 8000, 0, 1.0, 0.05, 0.01);
    QFile::remove(cesta);
    return 0;
}
