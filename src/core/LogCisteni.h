#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The scrubber that makes log lines and other diagnostic texts safe to leave
// the computer: no meeting or transcript titles, no folder or file names of
// the library, no user names in paths.
namespace kvelo::LogCisteni {

// Put in place of removed content, respectively of a removed quoted name.
extern const QString vynechano;
extern const QString nazevVynechan;

// The beginnings of older line formats that carried private content right
// after them. Lines written today put a bracketed phrase there instead.
const QStringList& stareVzory();

// Quoted names that are no private content: the names of privacy permissions,
// of the application's own audio device and of the application.
const QSet<QString>& bezpecneVUvozovkach();

// Cleans one text. `domov` is the home folder path (shown as "~"), by default
// the user's real home; `knihovna` the transcripts folder, whose paths become
// "‹knihovna›"; `iCloud` switches on the rules for synchronised containers,
// volumes, removable media and quoted names. Terminates for any input.
QString ocisti(const QString& text, const std::optional<QString>& domov = std::nullopt,
               const std::optional<QString>& knihovna = std::nullopt, bool iCloud = true);

// The newest `limit` bytes of the log and its rotated files, from older to
// newer lines, each line cleaned, empty lines left out, ending in a line feed.
QString ocistenyLog(const QString& logSoubor, qint64 limit = 400000,
                    const std::optional<QString>& domov = std::nullopt,
                    const std::optional<QString>& knihovna = std::nullopt);

// Replaces every „quoted“ name that is not in bezpecneVUvozovkach().
QString bezNazvuVUvozovkach(const QString& text);

}  // namespace kvelo::LogCisteni
