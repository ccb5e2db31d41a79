#pragma once

#include <QSet>
#include <QString>

namespace kvelo {

// Czech function words and fillers, as comparison keys: an echo made only of
// these says nothing about whose voice it was.
const QSet<QString>& zpStopSlova();

}  // namespace kvelo
