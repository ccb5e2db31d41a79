#pragma once

#include <QString>

#include <optional>

namespace kvelo::Identita {

// "com.kvelo.mac": the production identifier when the build names none.
QString vychoziProdukcniID();

// The information-list value ZXProdukcniID trimmed of spaces and tabs, or
// vychoziProdukcniID() when it is missing or blank. Worked out once.
QString produkcniID();

// The rule behind produkcniID() for a given information-list value.
QString produkcniIDZ(const std::optional<QString>& hodnota);

// "cz.dilna.kvelo": the identifier of the earlier releases, whose settings
// domain is copied once into the current one.
QString stareID();

// True when the build identifier is present and equal to the production one.
bool jeOstra(const std::optional<QString>& bundleID, const QString& produkcni);

// This is a production build.
bool jeOstra();

// A production build working on the user's real data: none of the
// KVELO_NASTAVENI, KVELO_PODPORA and KVELO_KNIHOVNA redirections is set.
bool ostryProvoz();

// The home folder that the default transcripts folder and the old default
// paths are measured from: KVELO_TEST_DOMOV in a build that is not a
// production build, otherwise the user's home folder.
QString domov();

}  // namespace kvelo::Identita
