#pragma once

namespace kvelo {

class HlidaniNahravky;
class OvladacNabidky;
class OvladacNahravani;
class ZverejnenyStav;

// What the windows are built from: the published state they show and the
// controllers whose actions they offer (the recording's start and stop, the
// call offer's answers, the recording question's). The application's root hands it out; it refers
// to objects that live to the end of the process.
struct OvladaceOken {
    ZverejnenyStav& stav;
    OvladacNahravani& nahravani;
    OvladacNabidky& nabidky;
    HlidaniNahravky& hlidani;
};

}  // namespace kvelo
