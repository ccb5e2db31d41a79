#pragma once

#include "app/pruvodce/NastaveniPruvodceKvelo.h"
#include "wizard/PruvodceSluzby.h"

#include <memory>

namespace kvelo {

class Knihovna;
class Nastaveni;
class OvladacNahravani;
class SpravceModelu;
class ZkusebniNahravka;
class ZverejnenyStav;

// The real service bundle of the wizard, made each time the wizard opens:
// it sets the wizard's process-wide hooks (naming, the transcription
// language) and gathers the services over the application: the
// published state, the recording's and the test recording's controllers,
// the settings and the library, made when first asked for.
// `vyberSlozky` is the interface's folder dialog. Main thread.
struct OvladaceProPruvodce {
    ZverejnenyStav& stav;
    OvladacNahravani& nahravani;
    ZkusebniNahravka& zkusebni;
    Nastaveni& nastaveni;
    std::function<Knihovna&()> knihovna;
};
PruvodceSluzby sluzbyPruvodceKvelo(OvladaceProPruvodce app, SpravceModelu& modely,
                                   SluzbaNastaveniPruvodceKvelo::VyberSlozky vyberSlozky);
PruvodceSluzby sluzbyPruvodceKvelo(OvladaceProPruvodce app,
                                   std::shared_ptr<SluzbaModeluPrepisu> model,
                                   SluzbaNastaveniPruvodceKvelo::VyberSlozky vyberSlozky);

}  // namespace kvelo
