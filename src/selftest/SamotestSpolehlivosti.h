#pragma once

#include <QStringList>

// The built-in self-test of the recording safeguards and their neighbours.
namespace kvelo {

// Free disk space: its states, size texts, the decision before a start, the
// usable space, the stop sentence and the measurement with its test
// overrides, and transcript versions through the real store. Its failure
// texts, empty when it passed; leaves nothing behind.
QStringList samotestSpolehlivosti();

}  // namespace kvelo
