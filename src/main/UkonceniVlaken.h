#pragma once

namespace kvelo {

// The last step of the tray application's quit, on the main thread once the
// delegate and with it the tray item and the windows have gone, before
// static destruction: ends every worker thread that lives for the whole
// run, in an order where no thread still works for one that has ended
// (producers before the consumers they feed), each after its running task,
// then logs the quit and empties the log. The call detector has ended
// before, at the start of the quit.
void ukonciVlakna();

}  // namespace kvelo
