#pragma once

#include <QString>

namespace kvelo {

// The audio the recordings keep: bytes on disk and how many recordings
// hold at least one audio file.
struct VelikostAudia {
    qint64 bajty = 0;
    int nahravek = 0;

    friend bool operator==(const VelikostAudia&, const VelikostAudia&) = default;
};

// Counts the audio files (by extension, any letter case: m4a, caf, wav,
// mp3, aac, flac, qta, mp4) below each visible folder of `slozkaNahravek`,
// hidden files included, at their allocated size where the file system
// reports it, else their length. A folder that cannot be listed counts
// nothing. Reads only; any thread.
VelikostAudia spocitejAudio(const QString& slozkaNahravek);

// "Žádné audio" without recordings, else the size in decimal units and the
// recordings: "120 MB v 1 nahrávce", "2,4 GB v 37 nahrávkách".
QString popisVelikosti(qint64 bajty, int nahravek);

}  // namespace kvelo
