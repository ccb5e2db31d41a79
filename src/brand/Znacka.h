#pragma once

#include <QString>

namespace kvelo::Znacka {

// The product's display name, as sentences that name the application use it.
QString nazev();

}  // namespace kvelo::Znacka
