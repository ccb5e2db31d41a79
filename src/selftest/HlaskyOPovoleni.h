#pragma once

#include <QStringList>

namespace kvelo {

// The six messages that tell the user a permission is missing, in the order
// the waves check them: the microphone, the computer's sound, the
// documents folder, notifications, and the sentences of a recording that
// waits for the microphone or for the computer's sound (an absent sentence
// stands as an empty text, which then fails the checks that read it).
QStringList hlaskyOPovoleni();

}  // namespace kvelo
