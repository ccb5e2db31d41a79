#pragma once

#include "app/pruvodce/PruvodceModel.h"

class QWidget;

namespace kvelo {

// The one place that knows which view shows which step of the guide: the
// step's view for `model`, made in `rodic`. The frame puts it above the
// step's footer.
QWidget* vytvorKrok(PruvodceModel& model, PruvodceKrok krok, QWidget* rodic);

}  // namespace kvelo
