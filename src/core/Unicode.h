#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace kvelo::Unicode {

// Canonical composition; names and identifiers are compared in this form.
QString nfc(const QString& text);

// True when both texts are canonically equivalent.
bool stejne(const QString& a, const QString& b);

// User-perceived characters (grapheme clusters). Every "character" that a
// length limit or a position counts is one of these.
QStringList znaky(const QString& text);
qsizetype pocetZnaku(const QString& text);

// The first `pocet` user-perceived characters, never splitting a cluster.
QString prvniZnaky(const QString& text, qsizetype pocet);
// The last `pocet` of them.
QString posledniZnaky(const QString& text, qsizetype pocet);

// Unicode scalar values; walks over text that look at single code points go
// through this, so surrogate pairs are never split. A lone half of a pair
// (a text from a JSON escape can hold one) reads as U+FFFD.
std::vector<char32_t> skalary(const QString& text);
QString zeSkalaru(const std::vector<char32_t>& skalary);

// The text as skalary() reads it: every lone half of a surrogate pair
// replaced by U+FFFD. A name written both into a file's name and into a file
// goes through this, so that the two say the same (UTF-8 would otherwise
// write "?" in its place).
QString celeZnaky(const QString& text);

// Without the spaces and tabs at either end. Line breaks and other white
// space stay, unlike QString::trimmed(): the stored formats trim blanks only,
// so a broken line shows up instead of being silently repaired.
QString orizniMezery(const QString& text);

// Decodes UTF-8, replacing every invalid sequence with U+FFFD.
QString zUtf8(const QByteArray& bajty);

// How many bytes the text takes in UTF-8 (a lone half of a surrogate pair
// counted as the "?" it is written as), without encoding it: a limit on a file's bytes applies to a text read from it.
qsizetype bajtuUtf8(QStringView text);

// Control, format, line and paragraph separator characters replaced by spaces,
// for texts that come from outside and are put into lines or prompts.
QString bezRidicichZnaku(const QString& text);

// A control character or an invisible format character (a bidirectional
// override or mark, a zero-width space or joiner): what a title or a name
// Kvelo writes may not hold, since it changes how the rest reads without
// showing itself.
bool jeRidiciZnak(char32_t znak);

// The text without the characters of `jeRidiciZnak`: those that part words
// (line breaks, tabs) become a space, the others go.
QString bezNeviditelnych(const QString& text);

// The text as a terminal shows it rather than acts on it: every control
// character but the line feed and the tab (escape sequences, carriage
// returns, the C1 range), every format character and every line or
// paragraph separator becomes U+FFFD, so that a text from outside can
// neither move the cursor, set the window's title nor reorder what
// follows, and the reader still sees that something stood there.
QString bezpecneProTerminal(const QString& text);

// The Czech locale: texts are folded for comparison and ordered in it, and
// dates shown to the user are written in it.
const QLocale& cesky();

}  // namespace kvelo::Unicode
