#pragma once

#include "processing/ZpMix.h"
#include "processing/ZpPrevod.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kvelo {

// What the echo stage leaves for the later stages of a run.
struct ZpVysledekOzveny {
    // Cleaned microphone WAVs with no own voice left: not recognised.
    QSet<QString> preskocit;
    // (start, end) of microphone pieces that had no echo to remove.
    QList<QPair<double, double>> oknaBezOzveny;
    // (offset, raw WAV) of the microphone pieces replaced by cleaned ones.
    QList<QPair<double, QString>> suroveMic;
    QList<ZpCistyMic> cisteMic;
    ZpUrovenJa urovenJa = ZpUrovenJa::nezmerena();
};

// The echo stage of a run over its timeline (sorted by offset): when the
// recording has both a microphone and a computer-sound piece, every
// microphone piece of at least 1 s gets an echo reference, is cleaned by
// kvelo-aec (when found), and its cleaned file replaces the raw one in
// `osa` only when the program's numbers and the user's voice levels say it
// did no harm. Every failure keeps the raw piece and is logged as
// "Ozvěna <id>: …"; nothing throws. `aktualizuj` gets the progress and step
// text when the removal starts; with `prepsat` older recognition outputs
// of cleaned files are removed. References are deleted at the end.
ZpVysledekOzveny zpPotlacOzvenu(QList<Prevedeny>& osa, const QString& id, bool prepsat,
                                const std::function<void(double, const QString&)>& aktualizuj);

}  // namespace kvelo
