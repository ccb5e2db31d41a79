#pragma once

#include <QStringList>

// The built-in self-test of the recording safeguards and their neighbours.
namespace kvelo {

// Free disk space before and during a recording, the sound window and the
// forgotten-recording guard, the receipt, and transcript versions through
// the real store. Its failure texts, empty when it passed; leaves nothing
// behind.
QStringList samotestSpolehlivosti();

}  // namespace kvelo
