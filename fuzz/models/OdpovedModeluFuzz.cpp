// Feeds arbitrary bytes to the readers of outside text in the model
// download: the Content-Range header of a server's answer and the test
// catalogue. Besides not crashing, a range start is found only after the
// "bytes " prefix, and an accepted catalogue entry names a plain file in the
// models folder with a digest of 64 lower-case hexadecimal digits.

#include "core/JsonCteni.h"
#include "models/ModelWhisper.h"
#include "models/UsekStahovani.h"

#include "Over.h"

#include <QRegularExpression>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kvelo;
    const QByteArray bajty(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString hlavicka = QString::fromLatin1(bajty);
    const auto zacatek = UsekStahovani::zacatekRozsahu(hlavicka);
    UsekStahovani::celkemRozsahu(hlavicka);
    if (zacatek) {
        over(hlavicka.trimmed().startsWith("bytes", Qt::CaseInsensitive));
    }
    try {
        static const QRegularExpression hex("^[0-9a-f]{64}$");
        for (const ModelWhisper& model : testovaciKatalog(bajty)) {
            over(!model.soubor.isEmpty() && !model.soubor.contains('/') &&
                 !model.soubor.startsWith('.'));
            over(hex.match(model.sha256).hasMatch());
            over(model.velikost >= 0);
        }
    } catch (const Json::ChybaCteni&) {
    }
    return 0;
}
