#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Where the claude program (Claude Code's command line) is, one answer for
// every part of the application that runs it or offers it. Asked anew each
// time: claude is installed and removed while the application runs.
namespace kvelo::HledaniClaude {

// The places its installers put it, in order; a path without a leading "/"
// lies under the home folder.
QStringList znamaMista();

// The first executable of the known places, then of the absolute folders of
// `path` (a PATH value). A Linux desktop session starts its programs with
// the PATH of the user's login profile, and an npm install under a version
// manager (~/.nvm/…, fnm, asdf) is found only there; a folder on PATH never
// comes before a known place. Nothing when none is.
std::optional<QString> najdi(const QString& domov, const std::optional<QString>& path,
                             const std::function<bool(const QString&)>& spustitelny);

}  // namespace kvelo::HledaniClaude
