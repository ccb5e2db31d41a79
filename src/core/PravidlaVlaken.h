#pragma once

// Checks of the thread rules that headers state ("main thread only", "on
// its queue only", "never on the main thread"). A broken rule is a
// programming error: outside the production build the process stops at
// once, naming the rule and the function, instead of racing on quietly.
// The production build lets the call go on as before.
namespace kvelo::PravidlaVlaken {

// True on the thread of the application object, and anywhere while there is
// none: without an event loop no thread is the main one.
bool muzeHlavni();
// True away from the application object's thread, and anywhere while there
// is none.
bool muzeMimoHlavni();

// Outside the production build: writes the broken rule and the function to
// the error output and aborts.
void poruseno(const char* pravidlo, const char* kde);

}  // namespace kvelo::PravidlaVlaken

#define KVELO_PRAVIDLO_VLAKNA(splneno, pravidlo)                              \
    do {                                                                      \
        if (!(splneno)) {                                                     \
            ::kvelo::PravidlaVlaken::poruseno(pravidlo, __PRETTY_FUNCTION__); \
        }                                                                     \
    } while (false)

#define KVELO_JEN_HLAVNI_VLAKNO() \
    KVELO_PRAVIDLO_VLAKNA(::kvelo::PravidlaVlaken::muzeHlavni(), "main thread only")
#define KVELO_MIMO_HLAVNI_VLAKNO() \
    KVELO_PRAVIDLO_VLAKNA(::kvelo::PravidlaVlaken::muzeMimoHlavni(), "never on the main thread")
// `fronta` is anything with jeNaFronte(): a serial queue, a timer queue.
#define KVELO_JEN_NA_FRONTE(fronta) \
    KVELO_PRAVIDLO_VLAKNA((fronta).jeNaFronte(), "on its queue only")
