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
// block of JSON. Nothing when the bytes are not such a file or hold no
// readable session; an empty text when no window is open.
std::optional<QString> kartyZRelaceFirefoxu(const QByteArray& soubor);

// The session file to read: the newest "sessionstore-backups/recovery.jsonlz4"
// of the profiles found under the given Firefox folders (each a folder that
// holds profiles, such as ~/.mozilla/firefox); empty when there is none.
QString souborRelaceFirefoxu(const QStringList& slozkyProfilu);

// Reads the newest session file; nothing when there is none or it cannot be
// read.
std::optional<QString> kartyFirefoxu(const QStringList& slozkyProfilu);

}  // namespace kvelo
