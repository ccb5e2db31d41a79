#pragma once

#include "app/HlidaniNahravky.h"
#include "app/OvladacNabidky.h"
#include "app/OvladacNahravani.h"
#include "app/OvladacUkonceni.h"
#include "app/OvladacUpozorneni.h"
#include "app/SeznamZpracovani.h"
#include "app/ZkusebniNahravka.h"

#include <functional>
#include <memory>

namespace kvelo {

class Knihovna;
class Nastaveni;
class ZverejnenyStav;
class ZvukovySystem;
class Zpracovani;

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
    // What the controllers use of the layers below, handed down by the root.
    struct Sluzby {
        Nastaveni& nastaveni;
        Zpracovani& fronta;
        // Made when first asked for: making the library starts reading every
        // transcript, which the start puts off until the tray item shows.
        std::function<Knihovna&()> knihovna;
    };

    Ovladace(ZverejnenyStav& stav, std::shared_ptr<ZvukovySystem> zvuk, Sluzby sluzby);

    SeznamZpracovani zpracovani;
    OvladacUpozorneni upozorneni;
    ZkusebniNahravka zkusebni;
    HlidaniNahravky hlidani;
    OvladacNahravani nahravani;
    OvladacNabidky nabidky;
    OvladacUkonceni ukonceni;
};

}  // namespace kvelo
