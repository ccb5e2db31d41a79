#pragma once

#include "platform/zvuk/ZvukovySystem.h"

#include <QString>

#include <cstdint>
#include <optional>

// The two command-line tools that measure whether a recording survives a
// change of the default audio devices without losing or doubling sound.
namespace kvelo {

// Plays the reference noise for 24 s on the output with that server name and
// returns the exit status. When that output is the default one, the noise
// follows the default output as a call application's sound does; any other
// output keeps it whatever the default output is.
std::int32_t prehrajTestovaciSum(const QString& uid);

// Records into a throw-away folder while a second copy of this program plays
// the reference noise, switches the default output and/or input 6 s in and
// back at 12 s (with neither, makes the recorder act as if both had
// changed), stops at 20 s, measures every boundary between segments and
// writes the report to the terminal and to "vysledek-test-prepnuti.txt".
// Returns the exit status. Must run before anything reads the well-known
// folders: it redirects them into `slozka`.
std::int32_t testPrepnuti(const QString& slozka, bool prepinatVystup, bool prepinatVstup);

// The device to switch to: another output (or input) than `nez` that may be
// the default and is not several outputs joined into one; a built-in one
// wins, then one that is not virtual, else the first in the server's order.
std::optional<quint32> testJineZarizeni(ZvukovySystem& zvuk, bool vstup,
                                        std::optional<quint32> nez);

}  // namespace kvelo
