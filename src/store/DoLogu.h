#pragma once

#include <QString>

#include <optional>

// Phrases that let a log line mention a title, a project, a file, a folder or
// a text without writing it: what the user sends in a problem report must not
// name their meetings.
namespace kvelo::DoLogu {

// "bez názvu", or "název N znaků" with N the number of characters.
QString nazev(const std::optional<QString>& nazev);

// "nezařazeno" or "zařazeno do projektu"; never the name.
QString projekt(const std::optional<QString>& projekt);

// The file's extension in lower case when it is one to ten ASCII letters
// and digits, else empty.
QString pripona(const QString& cesta);

// "soubor ." and that extension, or "soubor"; never the name.
QString soubor(const QString& cesta);

// The file's folder, scrubbed for the log, followed by "/…".
QString cesta(const QString& cesta);

// The size of a text: its UTF-8 length and " B".
QString text(const QString& text);

}  // namespace kvelo::DoLogu
