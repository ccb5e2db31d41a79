#pragma once

#include "models/SouhrnModelu.h"

#include <QList>
#include <QString>

namespace kvelo {

// One prepared state of the speech-model download panel: its caption on the
// render and the fixed summary the panel shows. No download runs.
struct UkazkovySouhrn {
    QString popisek;
    SouhrnModelu souhrn;
};

// The panel's states worth looking at, from a missing model over the
// download and its checks to every kind of failure, each over the
// catalogue's full size.
QList<UkazkovySouhrn> ukazkoveSouhrny();

}  // namespace kvelo
