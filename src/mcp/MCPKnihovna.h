#pragma once

#include "store/Prepis.h"

#include <QList>
#include <QSet>
#include <QString>

namespace kvelo {

// The library as one tool call sees it, checked afresh for every call; the
// transcripts carry no bodies.
struct MCPKnihovna {
    // What AI may see, newest first.
    QList<Prepis> viditelne;
    // The transcripts of confidential projects, then the files of visible
    // projects that lead into one through a link.
    QList<Prepis> skryte;
    // The comparison keys of the confidential projects.
    QSet<QString> duverne;
};

}  // namespace kvelo
