/*
 * Runs the start-up steps one after another and gathers what they found; the installation verdict
 * comes first because the consent, language and folder steps take it as input, so a step cannot be
 * moved ahead of it.
 */
#include "main/KrokyStartu.h"

#include "core/VychoziSlozka.h"
#include "naming/Pojmenovani.h"
#include "startup/Hlidac.h"
#include "startup/Spousteni.h"
#include "startup/StaryLaunchAgent.h"
#include "transcription/JazykPrepisu.h"
#include "wizard/PruvodceInstalace.h"
#include "wizard/PruvodceSouhlas.h"

namespace kvelo {

KrokyStartu provedKrokyStartu() {
    KrokyStartu k;
    k.stavajici = PruvodceInstalace::priStartu();
    // Before the naming start-up, which reads the consent.
    PruvodceSouhlas::priStartu(k.stavajici);
    Pojmenovani::priStartu();
    jazykPrepisuPriStartu(k.stavajici);
    Cesty::priprav(k.stavajici);
    k.necisty = Hlidac::zapisStart();
    k.launchAgent = StaryLaunchAgent::odstran();
    k.spousteni = Spousteni::priStartu();
    return k;
}

}  // namespace kvelo
