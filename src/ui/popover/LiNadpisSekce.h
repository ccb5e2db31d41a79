#pragma once

#include "ui/spolecne/LiText.h"

namespace kvelo {

// A section's small heading; a screen reader reads it by its name.
LiText* liNadpisSekce(const QString& text, QWidget* rodic);

}  // namespace kvelo
