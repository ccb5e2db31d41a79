#pragma once

#include "mcp/MCPPrepisy.h"

#include <QSet>
#include <QString>

namespace kvelo {

// The library as one tool call sees it, checked afresh for every call; the
// transcripts carry no bodies and are shared with the index.
struct MCPKnihovna {
    // What AI may see, newest first.
    MCPPrepisy viditelne;
    // The transcripts of confidential projects, then the files of visible
    // projects that lead into one through a link.
    MCPPrepisy skryte;
    // The comparison keys of the confidential projects.
    QSet<QString> duverne;
};

}  // namespace kvelo
