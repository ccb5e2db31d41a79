#pragma once

#include <QString>

namespace kvelo {

// One timed paragraph of a transcript.
struct Odstavec {
    int id = 0;      // position in its transcript, from 0
    double cas = 0;  // start in seconds from the beginning of the recording
    QString mluvci;  // the speaker; empty when the paragraph has none
    QString text;    // may hold line feeds

    friend bool operator==(const Odstavec&, const Odstavec&) = default;
};

}  // namespace kvelo
