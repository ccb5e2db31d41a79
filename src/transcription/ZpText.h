#pragma once

#include <QString>

namespace kvelo {

// The small text helpers that every later text step of transcription, naming
// and the MCP server relies on. All of them are pure, accept any text and
// never fail.

// The comparison key of a text: case, diacritics and character width folded,
// lower case, every run of anything but letters, marks and digits turned into
// one space, trimmed. Two texts match when their keys are equal.
QString zpNormalizuj(const QString& text);

// Tidies a recognised text: single spaces, no replacement characters, no
// leading punctuation, no space before a comma or a full stop.
QString zpUhladText(const QString& text);

// Replaces raw control characters inside the string literals of a JSON text by
// spaces, so that a recogniser that forgets to escape them stays readable.
QString zpOpravJSON(const QString& json);

// Words separated by spaces or line breaks (a tab does not separate).
int zpPocetSlov(const QString& text);

// True when the text holds a letter (letters and combining marks count).
bool zpMaPismena(const QString& text);

// True when the text holds a letter, a mark or a digit.
bool zpMaAlfanumericke(const QString& text);

}  // namespace kvelo
