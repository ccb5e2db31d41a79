#pragma once

#include "processing/ZpNastroje.h"
#include "store/Seance.h"
#include "transcription/JazykLogika.h"
#include "transcription/ZpUsek.h"
#include "transcription/ZpVadUsek.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace kvelo {

// The voice-activity rows of one recognition run, collected on the runner's
// reader thread.
struct ZpVadSbernik {
    std::mutex zamek;
    std::vector<ZpVadUsek> v;
    // The most rows a run's audio can have; a row past them is dropped and
    // marks the table as one that cannot be the audio's.
    std::size_t nejvic = SIZE_MAX;
    bool presahl = false;

    void pridej(const ZpVadUsek& usek);
    // The rows sorted by orig0; equal starts keep the order they were printed in.
    std::vector<ZpVadUsek> useky();
};

// The next build to try after one that failed (WhisperNastroj::zalohaZa).
using ZpZaloha = std::function<std::optional<QString>(const QString& selhala)>;
std::optional<QString> zpVychoziZaloha(const QString& selhala);

// The transcription run on one converted file of one track: runs whisper-cli
// with the decided language, the prompt and voice activity, and reads its
// JSON output (the output base with ".json") into segments on the
// recording's time line. Waits while a recording holds transcription back,
// runs the file again when a starting recording ended it, and tries one
// other build when the chosen one fails (marking the first bad when the
// other succeeds). With voice activity the table that the recogniser prints
// is kept beside the output as the base with ".vad.json".
//
// `prubeh` gets this file's progress, 0 to 1, on the runner's reader thread.
// Blocks the calling thread (the processing queue). Throws ZpChyba::whisper
// with the track's speaker and the reason.
std::vector<ZpUsek> prepisWhisperem(const ZpNastroje& nastroje, const QString& wav,
                                    const QString& zaklad, const Segment& seg, const QString& jazyk,
                                    const QString& prompt, bool vad, double delka,
                                    std::optional<int> maxKontext,
                                    const std::function<void(double)>& prubeh,
                                    const ZpZaloha& zaloha = zpVychoziZaloha);

// The time limit of a transcription run: three times the audio, at least
// 900 s (900 s when the length is not a number).
double zpLimitPrepisu(double delka);

// Asks the recogniser only for the language of a file. Nothing when it gives
// none or fails in any way; the speech seconds are read only with voice
// activity.
std::optional<ZjistenyJazyk> zpZjistiJazyk(const ZpNastroje& nastroje, const QString& wav,
                                           bool vad);

// The language that an earlier JSON output recorded ("result" → "language"),
// when it is two or three lower-case letters.
std::optional<QString> zpJazykZWhisperJSON(const QByteArray& bajty);

// One row of the voice-activity table that the recogniser prints:
// "… vad_segment_info: orig_start: 6.98, orig_end: 13.05, vad_start: 6.48,
// vad_end: 12.55".
std::optional<ZpVadUsek> zpParsujVadRadek(const QString& radek);
const QRegularExpression& zpVadRadek();

// The table file as written: a compact JSON array of rows, and its reader,
// which needs all four numbers of every row.
QByteArray zpVadTabulkaJSON(const std::vector<ZpVadUsek>& useky);
std::optional<std::vector<ZpVadUsek>> zpCtiVadTabulku(const QByteArray& bajty);

}  // namespace kvelo
