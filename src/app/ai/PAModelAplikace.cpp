#include "app/ai/PAModelAplikace.h"

#include "startup/Spousteni.h"

namespace kvelo {

PAModelAplikace::PAModelAplikace(PASluzby& sluzby)
    : prostredi_(std::nullopt, Spousteni::cestaProgramu()),
      spravce_(prostredi_),
      model_(spravce_, sluzby, true) {}

}  // namespace kvelo
