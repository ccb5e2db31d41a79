// Feeds arbitrary bytes to the meta.json reader. Besides not crashing, a
// record it accepts must be written in a form that reads back as the same
// record; a receipt it cannot decode is dropped, never the record with it.

#include "core/Cesty.h"
#include "koren/Zapoj.h"
#include "store/Seance.h"

#include "Over.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A record is read only from the folder its id names, so the seeds' id is
// the folder's name and mutations reach past that check.
const QString idSeance = QStringLiteral("20261118-143000");

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kvelo::zapoj();
    // A private support folder; the recordings folder is fixed at first use.
    static QTemporaryDir slozka;
    setenv("KVELO_PODPORA", QFile::encodeName(slozka.path()).constData(), 1);
    setenv("KVELO_LOG", QFile::encodeName(slozka.path() + "/kvelo.log").constData(), 1);
    QDir().mkpath(kvelo::Cesty::nahravky() + "/" + idSeance);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvelo;
    QFile meta(Cesty::nahravky() + "/" + idSeance + "/meta.json");
    over(meta.open(QIODevice::WriteOnly | QIODevice::Truncate));
    meta.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    meta.close();

    const auto seance = Seance::nacti(idSeance);
    if (!seance) {
        return 0;
    }
    over(seance->id == idSeance);
    seance->uloz();
    over(Seance::nacti(idSeance) == seance);
    return 0;
}
