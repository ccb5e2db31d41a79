#pragma once

#include "platform/zvuk/ZvukovySystem.h"

#include <QString>

#include <functional>
#include <optional>

namespace kvelo {

// The permission to capture the computer's sound. Linux asks nobody, so the
// real server always answers "povoleno"; the other states come from a
// substitute server and keep the recorder's permission branches reachable.
namespace NahravacPovoleni {

using Stav = PovoleniZachytu;

// "povoleno", "odmitnuto", "nezjisteno".
QString text(Stav stav);
// One of the three texts; absent for any other.
std::optional<Stav> zTextu(const QString& text);

// The current answer; absent when the server cannot tell. Any thread.
std::optional<Stav> systemovyZvuk(ZvukovySystem& zvuk);

// Asks the user once per process. False without asking when it already asked
// in this process (the first call counts even when nobody could be asked) or
// when there is nobody to ask; otherwise true, and `hotovo` gets the answer
// later on a thread of the server's choosing.
bool pozadej(ZvukovySystem& zvuk, std::function<void(bool)> hotovo);

// Forgets that the question went out, so that every test starts as a new
// process would.
void zapomenZadostProTesty();

}  // namespace NahravacPovoleni
}  // namespace kvelo
