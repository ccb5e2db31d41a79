#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// How the catalogue's applications show themselves on a Linux desktop: their
// executables and install folders, their desktop-file and Flatpak ids, and
// where a browser keeps what its tabs can be read from. The catalogue's own
// identifiers stay the keys everywhere else (settings lists, log lines).
namespace DetekceLinux {

// The catalogue identifier of the application installed at the executable's
// path (by its install folder or its file name); nothing for other programs.
std::optional<QString> zCesty(const QString& cesta);

// The catalogue identifier for a desktop-file or Flatpak id the catalogue
// knows (for example "us.zoom.Zoom" or "teams-for-linux"); any other id is
// answered unchanged.
QString identifikator(const QString& linuxId);

// The names a Linux desktop knows the catalogue's application by: its
// desktop-file and Flatpak ids, then its programs' file names; none for an
// identifier the catalogue lacks.
QStringList jmenaNaPlose(const QString& bundleID);

// Whether the application's program is installed: one of its install
// folders, or one of its programs in the system's program folders.
bool nainstalovano(const QString& bundleID);

// How a browser's tabs are read.
enum class Karty { zadne, firefox, chromium };
Karty karty(const QString& bundleID);

// The folders where a browser keeps its profiles, under the given home:
// Firefox's profile folders, or the Chromium-family profile folders that hold
// DevToolsActivePort.
QStringList slozkyProfilu(const QString& bundleID, const QString& domov);

}  // namespace DetekceLinux
}  // namespace kvelo
