#pragma once

#include <QStringList>

namespace kvelo {

// The start-up decisions of the first-run wizard and the models: clean or
// existing installation, the cloud-naming consent after an upgrade, when the
// wizard opens by itself, the model file names and paths and the text of
// the step that waits for a model. Writes nothing but two wizard stores in
// memory.
QStringList samotestZapojeni();

}  // namespace kvelo
