#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace kvelo {

class Zruseni;

// The least a download must bring to count as moving: `bajtu` bytes within
// every `sekund` seconds of the monotonic clock. A trickle slower than that
// would keep a transfer alive for days, since each byte restarts the
// transfer time-out, and would earn its download fresh retries for ever.
struct NejmensiPrubeh {
    qint64 bajtu = 64 * 1024;
    double sekund = 120.0;
};

// How the requests of a download reach the network.
struct KonfiguraceSite {
    int limitPrenosuMs = 60'000;         // no byte for this long ends the request
    qint64 limitZdrojeMs = 604'800'000;  // a whole request never takes longer (7 days)
    NejmensiPrubeh prubeh;               // a slower request ends as timed out
    // Every request fails at once as offline, before it is sent; the
    // start-up simulation runs the real manager without a network this way.
    bool bezSite = false;
};

// The result of one attempt that did not fail.
enum class VysledekUseku {
    hotovo,      // the transfer ended; the caller measures the partial file
    rozsahMimo,  // the server answered 416; nothing was written
};

// One HTTP attempt to bring a model's partial file up to the catalogue size:
// it asks for the rest of the file with a range request, follows the
// redirects of the model host to its storage (DotazHttp), checks that the answer
// continues that file before the first byte of the body is written, appends
// the body as it arrives, never past the catalogue size, and reports the
// growing size. At most one chunk of the body is held in memory.
class UsekStahovani {
public:
    UsekStahovani(QUrl url, QString cil, qint64 ocekavanaVelikost,
                  std::function<void(qint64)> prubeh);

    UsekStahovani(const UsekStahovani&) = delete;
    UsekStahovani& operator=(const UsekStahovani&) = delete;

    // Runs the attempt on the calling thread with an event loop of its own
    // and returns when it has ended. Throws ChybaModelu for an answer that is
    // not the model, ChybaSouboru for a file that cannot be opened or
    // written, ChybaSite for a failed transfer and Zruseno once `zruseni` is
    // cancelled. The bytes written stay in the partial file in every case.
    VysledekUseku spust(const KonfiguraceSite& konfigurace, const Zruseni& zruseni);

    // The first byte position and the complete length of a Content-Range
    // value ("bytes 1000-4999/5000" gives 1000 and 5000).
    static std::optional<qint64> zacatekRozsahu(const std::optional<QString>& hodnota);
    static std::optional<qint64> celkemRozsahu(const std::optional<QString>& hodnota);

private:
    const QUrl url_;
    const QString cil_;
    const qint64 ocekavanaVelikost_;
    const std::function<void(qint64)> prubeh_;
};

}  // namespace kvelo
