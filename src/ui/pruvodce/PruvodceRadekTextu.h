#pragma once

#include "ui/pruvodce/PruvodceSazba.h"

namespace kvelo {

// A one-line text of the guide that keeps its natural width in a row and is
// cut with an ellipsis only when the row has no room for it: a label, a
// stopwatch, a time stamp. (A one-line PruvodceSazba alone takes only the
// room it is given.)
PruvodceSazba* pruvodceRadekTextu(const QString& text, const QFont& pismo, PruvodceBarva barva);

}  // namespace kvelo
