#pragma once

#include <QString>

#include <optional>

// Probes of an audio or video file: ffprobe when it is there (60 s limit),
// the audio toolkit otherwise.
namespace kvelo {

// Seconds of the file, when known, finite and positive.
std::optional<double> zpDelkaSouboru(const QString& cesta);

// Whether the file has an audio stream; nothing when it cannot be read.
std::optional<bool> zpMaZvukovouStopu(const QString& cesta);

}  // namespace kvelo
