#pragma once

#include <QString>

#include <optional>

namespace kvelo {

// The tools of one processing run: the whisper-cli to run (as the finder
// chose it), the transcription model and, when installed, the
// voice-activity model.
struct ZpNastroje {
    QString whisper;
    QString model;
    std::optional<QString> vadModel;
};

}  // namespace kvelo
