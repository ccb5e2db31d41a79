#pragma once

namespace kvelo {

class DotazModel;
class NabidkaModel;
class ZverejnenyStav;

// What the windows of a running recording are built from: the published
// state, read-only, and the models of the two floating panels, whose
// methods are their answers (the call offer's, the recording question's).
// The application's root makes them; they refer to objects that live to the
// end of the process.
struct ModelyOken {
    const ZverejnenyStav& stav;
    NabidkaModel& nabidka;
    DotazModel& dotaz;
};

}  // namespace kvelo
