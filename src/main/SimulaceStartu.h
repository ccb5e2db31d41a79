#pragma once

namespace kvelo {

// "--simuluj-start [--stahovat]": runs the application's start-up steps once
// over the separated data, without a window, and prints what they decided
// and stored; without `stahovat` the model download finds no network. The
// exit status: 0 after a complete run, 2 without the separated data. Needs a
// Qt application object; main thread.
int simulujStart(bool stahovat);

}  // namespace kvelo
