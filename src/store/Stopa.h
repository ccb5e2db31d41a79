#pragma once

#include <QString>

#include <optional>

namespace kvelo {

// The track a segment of a recording belongs to, stored as its text.
enum class Stopa {
    mic,     // the microphone: the user's own voice
    system,  // the computer's sound: the other participants
    mono,    // one mixed track of an imported audio file
};

QString textStopy(Stopa stopa);

// Any other text is no track; the record that holds it cannot be read.
std::optional<Stopa> stopaZTextu(const QString& text);

}  // namespace kvelo
