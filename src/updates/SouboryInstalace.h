#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kvelo {

// The files that make up Kvelo's installation. The prefix Kvelo is installed
// into may be shared with other programs (~/.local is), so an update replaces
// only the files of its list, which `cmake --install` writes beside the
// helpers and every update rewrites.
namespace SouboryInstalace {

// Where the list lies, relative to the installation: "libexec/kvelo/seznam-souboru".
QString seznam();

// Where an installation names its version, one line, relative to it:
// "libexec/kvelo/verze".
QString souborVerze();

// The version that the unpacked tree names there; nothing when it names
// none: no regular file there, or not one short version text.
std::optional<QString> verze(const QString& strom);

// The paths the installation's list names, relative to it. Throws
// ChybaInstalace when there is no list, when a folder on the way to it is a
// link, or when a line names something outside the installation.
QStringList nacti(const QString& instalace);

// Puts the unpacked tree's files in place of the installation's listed files
// and removes the listed files the tree no longer has; nothing else of the
// installation is touched, and the tree is gone afterwards. Refused before
// anything changes when the list is missing or damaged, when a file of the
// tree would replace a folder or a file that is not on the list, or when a
// folder on the way to one, or to the list, is a link: the update never
// follows a link inside the installation, which could lead anywhere. The new
// files are first moved beside their places and then renamed over them, the
// program last, so a failure before that leaves the old installation as it
// was. Throws ChybaInstalace.
void vymen(const QString& strom, const QString& instalace);

}  // namespace SouboryInstalace
}  // namespace kvelo
