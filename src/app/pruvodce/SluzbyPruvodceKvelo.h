#pragma once

#include "app/pruvodce/NastaveniPruvodceKvelo.h"
#include "wizard/PruvodceSluzby.h"

#include <memory>

namespace kvelo {

class AppStav;
class SpravceModelu;

// The real service bundle of the wizard, made each time the wizard opens:
// it sets the wizard's process-wide hooks (naming, the transcription
// language) and gathers the services over the application. `vyberSlozky`
// is the interface's folder dialog. Main thread.
PruvodceSluzby sluzbyPruvodceKvelo(AppStav& app, SpravceModelu& modely,
                                   SluzbaNastaveniPruvodceKvelo::VyberSlozky vyberSlozky);
PruvodceSluzby sluzbyPruvodceKvelo(AppStav& app, std::shared_ptr<SluzbaModeluPrepisu> model,
                                   SluzbaNastaveniPruvodceKvelo::VyberSlozky vyberSlozky);

}  // namespace kvelo
