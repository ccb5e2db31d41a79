#pragma once

namespace kvelo {

// "--prevezmi-iphone": one takeover pass from the phone's folder, its counts
// and the notification it would post printed; 1 when a transcript could not
// be written, else 0.
int rezimPrevzetiIPhone();

}  // namespace kvelo
