#pragma once

#include "processing/ZpMix.h"
#include "store/Seance.h"

#include <QList>
#include <QString>

#include <future>
#include <optional>
#include <vector>

// The final audio of a recording, its encodes begun as soon as their inputs
// are there. The compression of each segment reads only the recorded
// segment, and the mix only the segments and the cleaned microphone track,
// so a pipeline run starts them while it still converts, recognises and
// saves; what they wrote is put in place only when the run has finished the
// rest, in the order zpDokonciAudio gives.
namespace kvelo {

class ZpDokonceniAudia {
public:
    // Starts compressing the recording's uncompressed segments, those of
    // its list that exist now.
    explicit ZpDokonceniAudia(const Seance& seance);
    // Waits for the encodes still running. What `dokonci` did not take (a
    // run that failed before it) is removed: the segments stay as they were.
    ~ZpDokonceniAudia();

    ZpDokonceniAudia(const ZpDokonceniAudia&) = delete;
    ZpDokonceniAudia& operator=(const ZpDokonceniAudia&) = delete;

    // Decides whether the recording gets a new mix and starts writing it
    // into "mix-docasny.m4a".
    void zacniMix(const Seance& seance, const QList<ZpCistyMic>& cisteMic,
                  const ZpUrovenJa& urovenJa, bool prebudovatMix);

    // Waits for the encodes, puts the mix in place of "mix.m4a" and the
    // compressed segments in place of the uncompressed ones (saving the
    // recording after each), and removes the run's work files. Every failure
    // is logged; nothing throws.
    void dokonci(Seance& seance);

private:
    // One uncompressed segment on its way to an m4a file.
    struct Komprese {
        QString soubor;   // the segment's file name
        QString docasny;  // its own temporary file, since encodes run side by side
    };

    struct Mix {
        bool cele = false;                 // a complete rebuild
        std::optional<QString> hlasitost;  // the level matching's log text
        ZpVystup vystup;
    };

    QString slozka_;  // the recording's folder
    std::vector<Komprese> komprese_;
    std::future<std::vector<ZpVystup>> vystupyKomprese_;
    std::future<Mix> mix_;
    bool dokonceno_ = false;
};

// Finishes a recording's audio at once: writes "mix.m4a" (a complete
// rebuild with `prebudovatMix`, else only when there is none), replaces
// uncompressed segments by m4a files (saving the recording after each), and
// removes the run's work files. The encodes (the mix and each segment) run
// side by side; the renames and saves follow in list order once all have
// ended. Every failure is logged; nothing throws. The previous mix stays
// until a finished new one replaces it in one rename.
void zpDokonciAudio(Seance& seance, const QList<ZpCistyMic>& cisteMic, const ZpUrovenJa& urovenJa,
                    bool prebudovatMix);

}  // namespace kvelo
