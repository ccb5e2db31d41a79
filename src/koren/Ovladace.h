#pragma once

#include "app/HlidaniNahravky.h"
#include "app/OvladacNabidky.h"
#include "app/OvladacNahravani.h"
#include "app/OvladacUkonceni.h"
#include "app/OvladacUpozorneni.h"
#include "app/SeznamZpracovani.h"
#include "app/ZkusebniNahravka.h"

#include <memory>

namespace kvelo {

class ZverejnenyStav;
class ZvukovySystem;

// The application's controllers, each with one topic and each writing the
// published state: the list of recordings in processing (zpracovani), what
// the user is told (upozorneni), the wizard's test
// recording (zkusebni), a recording's safeguards and questions (hlidani),
// the recording's lifecycle with the recorder (nahravani), the offer of
// a detected call with the detector (nabidky), and the application's quit
// (ukonceni). They work together, so each
// gets the others it calls in its constructor; they are made together here
// and live to the end of the process.
struct Ovladace {
    Ovladace(ZverejnenyStav& stav, std::shared_ptr<ZvukovySystem> zvuk);

    SeznamZpracovani zpracovani;
    OvladacUpozorneni upozorneni;
    ZkusebniNahravka zkusebni;
    HlidaniNahravky hlidani;
    OvladacNahravani nahravani;
    OvladacNabidky nabidky;
    OvladacUkonceni ukonceni;
};

}  // namespace kvelo
