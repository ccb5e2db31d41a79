#pragma once

namespace kvelo {

// One stretch of speech that voice-activity detection kept: where it lies in
// the uncompressed audio and in the speech-only audio the recogniser heard.
struct ZpVadUsek {
    double orig0 = 0;
    double orig1 = 0;
    double vad0 = 0;
    double vad1 = 0;

    friend bool operator==(const ZpVadUsek&, const ZpVadUsek&) = default;
};

}  // namespace kvelo
