/*
 * Holds the single definition of the name shown for transcripts without a project.
 */
#include "store/Projekt.h"

namespace kvelo {

// Static initializers in other source files must not rely on it: it may not be constructed yet.
const QString Projekt::nezarazeno = QStringLiteral("Nezařazeno");

}  // namespace kvelo
