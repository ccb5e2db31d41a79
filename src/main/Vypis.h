#pragma once

#include <QString>

namespace kvelo {

// Writes the text and a line feed, UTF-8, straight to standard output; a
// write error is ignored. Every text of the command-line modes goes out here.
void vypis(const QString& text);

// The same for standard error, where refusals go.
void vypisChybu(const QString& text);

}  // namespace kvelo
