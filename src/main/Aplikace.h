#pragma once

namespace kvelo {

// The tray application, started when no command-line option matched. A test
// build refuses to start without the three folder redirections (status 2);
// a start while another copy with the same identifier runs waits up to 10 s
// for it to go and otherwise ends with 0. Returns when the event loop ends.
int spustAplikaci(int& argc, char** argv);

}  // namespace kvelo
