#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// Firefox's tabs from its session-restore file, read-only: every window's
// tabs with the address and title of their current page, the selected tab of
// the selected window as the front tab.

// The tab text (TextKaret) of one session file's bytes: the header
// "mozLz40\0", the decompressed size (32 bits, little-endian) and one LZ4
// block of JSON. Nothing when the bytes are not such a file, claim more than
// 32 MB of JSON or hold no readable session; an empty text when no window is
// open. Addresses and titles are cut to 500 characters and the text ends
// after the tab that takes it past 4 million characters, so that a small
// hostile file cannot make the reader take much memory or time. The bytes
// are taken by value: a caller that moves them in has them freed before the
// JSON is read.
std::optional<QString> kartyZRelaceFirefoxu(QByteArray soubor);

// The session file to read: the newest "sessionstore-backups/recovery.jsonlz4"
// of the profiles found under the given Firefox folders (each a folder that
// holds profiles, such as ~/.mozilla/firefox); empty when there is none.
QString souborRelaceFirefoxu(const QStringList& slozkyProfilu);

// Reads the newest session file; nothing when there is none or it cannot be
// read.
std::optional<QString> kartyFirefoxu(const QStringList& slozkyProfilu);

}  // namespace kvelo
