#pragma once

#include "mcp/MCPData.h"

#include <QList>
#include <QSet>
#include <QString>

namespace kvelo::MCPServer {

// Serves one AI client over standard input and output: one JSON-RPC message
// or batch per input line, one reply per output line, nothing else on
// standard output (diagnostics go to the application log). Ends the process
// with status 0 when standard input ends or standard output fails.
[[noreturn]] void spust();

// The split of the library into what AI sees and what it does not, for a
// caller that holds the transcripts folder as it is configured: the folder's
// links are resolved first.
MCPData::Rozdeleni rozdelKnihovnu(const QList<Prepis>& prepisy, const QSet<QString>& duverne,
                                  const QString& koren);

}  // namespace kvelo::MCPServer
