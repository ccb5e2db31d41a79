#pragma once

#include "store/Stopa.h"
#include "transcription/ZpUsek.h"

#include <QString>

#include <vector>

namespace kvelo {

// One timed word of a recognised segment, or a whole segment whose words have
// no usable times. Times are on the track piece's own time line.
struct ZpSlovo {
    QString text;
    double od = 0;
    double konec = 0;
    bool celek = false;
};

// Joins words into sentences: a sentence ends at final punctuation, before a
// pause of more than a second and after 60 words; a whole segment stays one.
std::vector<ZpUsek> zpSlozVety(const std::vector<ZpSlovo>& slova, Stopa stopa);

// True when a text ends a sentence: its last character, after closing quotes
// and brackets, is a full stop, question mark, exclamation mark or ellipsis.
bool zpKonciVetu(const QString& text);

}  // namespace kvelo
