#pragma once

#include "processing/ZpSpust.h"
#include "store/Seance.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Segment conversion and the timeline: the segment files of a recording
// become 16 kHz mono 16-bit WAV pieces, laid on one timeline per track.
namespace kvelo {

// The extensions (lower case) of a recording's audio files.
const QSet<QString>& zpAudioPripony();
// The uncompressed ones, turned into m4a after processing.
const QSet<QString>& zpNekomprimovane();

// One converted piece of a recording.
struct Prevedeny {
    Segment seg;     // the segment it stands for (synthetic for a composed one)
    QString wav;     // the 16 kHz WAV
    QString zaklad;  // wav without extension: the recogniser's output base
    double delka = 0;
    QStringList zdroje;  // the segment files whose audio it holds
};

// One piece placed on a track's timeline.
struct ZpKus {
    int index = 0;  // position in the list given to the timeline
    double delka = 0;
    double cas = 0;  // placed start, s
    bool operator==(const ZpKus&) const = default;
};

// Whether a segment file name from meta.json may be used: a bare, visible
// name inside the recording's folder, never a path.
bool zpBezpecnyNazev(const QString& soubor);

// Whether a segment file may be read: a safe name (above) of a regular file
// in that folder. A symbolic link is refused wherever it points, so that a
// planted meta.json or link never hands another file to the converters.
bool zpSouborSegmentu(const QString& slozka, const QString& soubor);

// The segments that can be processed: the listed ones whose files exist
// (names that are not bare file names are logged and skipped); when none
// does, the track files found in the folder, which then become the
// recording's segment list and are saved.
QList<Segment> zpPlatneSegmenty(Seance& seance);

// Converts one audio file to the work WAV: with ffmpeg when it is there
// (1800 s limit), else with the audio toolkit (kod 1 and its reason).
ZpVystup zpPrevedNaWav(const QString& zdroj, const QString& cil);

// Shortens a 16 kHz WAV in place to `na` seconds; the new length, or nothing
// when it is not shorter or the file is no usable WAV.
std::optional<double> zpZkratWav(const QString& wav, double na);

// Places (offset, length) pieces on one timeline without overlaps and splits
// them into runs at gaps over `maxMezera` seconds. Pieces with no finite
// offset or length, or no longer than 0.0005 s, are in no run.
QList<QList<ZpKus>> zpCasovaOsa(const QList<QPair<double, double>>& kusy, double maxMezera);

// Writes one run as one WAV, silence filling the gaps; its length, or
// nothing (and no file) on failure.
std::optional<double> zpSlozWav(const QList<ZpKus>& beh, const QStringList& wavy,
                                const QString& cil);

// 32-bit FNV-1a of the UTF-8 bytes, as 8 lower-case hex digits.
QString zpOtisk(const QString& text);

// Lays each track's pieces on its timeline and composes every run that is
// not a single piece at its own place into one "prevod-osa-" WAV; with
// `prepsat` an old recognition output of a composed file is removed first.
// Returns all pieces sorted by their start.
QList<Prevedeny> zpSlozStopy(const QList<Prevedeny>& kusy, const Seance& seance, bool prepsat);

}  // namespace kvelo
