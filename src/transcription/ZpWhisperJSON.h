#pragma once

#include "store/Stopa.h"
#include "transcription/ZpCasy.h"
#include "transcription/ZpUsek.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

namespace kvelo {

// Reads the recogniser's JSON result for one piece of a track: its segments
// cut into sentences, with times moved onto the recording's time line by
// `offset` seconds. Nothing when the bytes are not such a result; an empty
// list is a valid one.
std::optional<std::vector<ZpUsek>> zpParsujWhisperJSON(const QByteArray& bajty, double offset,
                                                       Stopa stopa, const ZpCasy& casy);

// The finite number of milliseconds under `klic` of an object, in seconds.
std::optional<double> zpMs(const QJsonValue& hodnota, const QString& klic);

}  // namespace kvelo
