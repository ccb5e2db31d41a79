#pragma once

#include <QString>

namespace kvelo {

// Creates the folder and every missing folder above it private to the user
// (0700), as the support and log folders must be. Folders that exist already
// keep their permissions. True when the folder exists afterwards.
bool vytvorSoukromouSlozku(const QString& cesta);

}  // namespace kvelo
