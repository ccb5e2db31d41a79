#pragma once

#include <QByteArray>
#include <QString>

namespace kvelo {

// Appends one line, "yyyy-MM-dd HH:mm:ss text", to the application log that
// all processes of the application share (Cesty::logSoubor). Callable from
// any thread; returns at once and the line is written later, in call order,
// on the serial queue "com.kvelo.mac.log". Never fails: a line that cannot be
// written is dropped. The text stays on its one line: a line break in it is
// written as "⏎" and any other control character as a space.
void log(const QString& text);

// Waits until every line queued before the call is in the file. Runs by
// itself when the process exits normally; code that ends the process in
// another way calls it first. Never call it from the log's own queue.
void logVyprazdni();

// Writes `data` at the end of the open file `fd` in one go; false when the
// seek or the write fails (a descriptor opened read-only, a full disk).
bool logPripis(int fd, const QByteArray& data);

}  // namespace kvelo
