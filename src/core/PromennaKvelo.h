#pragma once

#include <QString>

#include <optional>

namespace kvelo {

// The value of an environment variable of the KVELO_ family. A variable counts
// only when it is set to a non-empty text: an empty one is the same as an
// absent one. Paths are decoded with the file-name encoding.
std::optional<QString> promennaKvelo(const char* nazev);

}  // namespace kvelo
