#include "mcp/MCPNastroje.h"

#include <stdexcept>

// The tools that read and change transcripts work on the transcript store's
// library view, which this build does not have yet. Until it does, every one
// of them fails as a tool failure: the client gets "isError" true with this
// reason, the server goes on, and nothing is journaled for it.

namespace kvelo::MCPNastroje {

namespace {

[[noreturn]] void bezKnihovny() {
    throw std::runtime_error("the transcript library is not available in this build of Kvelo");
}

}  // namespace

QString listTranscripts(const MCPArgumenty&, MCPSber&) {
    bezKnihovny();
}
QString getTranscript(const MCPArgumenty&, MCPSber&) {
    bezKnihovny();
}
QString getExcerpt(const MCPArgumenty&, MCPSber&) {
    bezKnihovny();
}
QString latestTranscript(const MCPArgumenty&, MCPSber&) {
    bezKnihovny();
}
QString searchTranscripts(const MCPArgumenty&, MCPSber&) {
    bezKnihovny();
}
QString listProjects(const MCPArgumenty&, MCPSber&) {
    bezKnihovny();
}
QString assignProject(const MCPArgumenty&, MCPSber&) {
    bezKnihovny();
}
QString renameTranscript(const MCPArgumenty&, MCPSber&) {
    bezKnihovny();
}

}  // namespace kvelo::MCPNastroje
