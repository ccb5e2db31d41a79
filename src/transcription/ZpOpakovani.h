#pragma once

#include <QString>

namespace kvelo {

// Collapses a word or phrase that the recogniser repeated many times in a row
// to its first copy: a word five times, two words four times, a longer phrase
// (up to twelve words) three times.
QString zpSbalOpakovani(const QString& text);

}  // namespace kvelo
