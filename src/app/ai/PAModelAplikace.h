#pragma once

#include "aiconnect/PASystemoveProstredi.h"
#include "app/ai/PAModel.h"

namespace kvelo {

// The panel model of the running application, over the machine itself,
// with its environment and manager, which must outlive it. The settings
// window makes one for the whole run. Main thread.
class PAModelAplikace {
public:
    explicit PAModelAplikace(PASluzby& sluzby);

    PAModel& model() { return model_; }

private:
    // From an AppImage, clients must start the image file: the executable
    // itself lies in the image's mount, which is gone once the program
    // quits, and connecting from there is refused as a temporary place.
    PASystemoveProstredi prostredi_;
    PASpravce spravce_;
    PAModel model_;
};

}  // namespace kvelo
