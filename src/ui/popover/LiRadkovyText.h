#pragma once

#include "ui/spolecne/LiText.h"

namespace kvelo {

// A text on one line that gives up width before the others do, and shows
// where it does so with an ellipsis instead of a letter cut in half.
LiText* liRadkovyText(const QString& text, const QFont& pismo, LiBarva barva, QWidget* rodic);

}  // namespace kvelo
