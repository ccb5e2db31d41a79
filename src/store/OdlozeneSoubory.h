#pragma once

#include "store/Prepis.h"
#include "store/StavSouboru.h"

#include <QString>

#include <functional>
#include <optional>

// Files whose contents a sync service has evicted from this computer
// (placeholders). The store never reads such a file during a walk: it lists
// it from the header cache or from its name, asks for the download, and
// refuses to save over it.
//
// Linux has no evicting sync service the store can ask, so a real run never
// meets a placeholder; the two test seams below make the machinery reachable
// for the self-tests.
namespace kvelo::Sklad {

// Makes loading a transcript (Prepis::nacti) ask the store about
// placeholders and remember headers. kvelo::zapoj() installs it.
void nainstalujNacitani();

// The body of every placeholder record.
extern const QString zastupnyText;

// The state of a file without reading it (a symbolic link is not followed);
// nothing when it does not exist or cannot be examined.
std::optional<StavSouboru> stavSouboru(const QString& url);

// The file exists and its contents are not on this computer.
bool jeOdlozeny(const QString& url);

// The placeholder record of a file: its header from the cache when the cache
// knows the file, else date, title and project from its name and place and an
// id made from its path. Requests the download of files the cache does not
// know, at most 40 times per process.
Prepis zastupny(const QString& url, qint64 velikost, double zmena);

// Asks for the file's download and returns at once; a second request for the
// same file within 60 s does nothing.
void stahni(const QString& url);

// Requests the download and waits up to `limit` seconds: true when the file
// is available (or gone), false when the time passed.
bool stahniAPockej(const QString& url, double limit);

// Test seams, absent in normal use. `testOdlozeny` decides whether a file is
// a placeholder; `testStazeni` is called instead of asking for a download.
void nastavTestOdlozeny(std::function<bool(const QString&)> test);
void nastavTestStazeni(std::function<void(const QString&)> test);
// Whether either seam is installed.
bool maTestoveSvy();

}  // namespace kvelo::Sklad
