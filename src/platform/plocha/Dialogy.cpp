#include "library/Dialogy.h"

#include "core/PravidlaVlaken.h"

#include <QtGlobal>

namespace kvelo {

namespace {

// Which interface was asked for when nothing was installed: a mode that
// shows the library's windows installs the real forms first.
template <class Rozhrani>
Rozhrani& nainstalovana(Rozhrani* forma, const char* nazev) {
    KVELO_JEN_HLAVNI_VLAKNO();
    if (forma == nullptr) {
        qFatal("%s: nothing is installed; the application installs the real ones at its start",
               nazev);
    }
    return *forma;
}

}  // namespace

Dialogy*& Dialogy::nainstalovane() {
    static Dialogy* d = nullptr;
    return d;
}

Dialogy& Dialogy::aktualni() {
    return nainstalovana(nainstalovane(), "Dialogy");
}

Plocha*& Plocha::nainstalovane() {
    static Plocha* p = nullptr;
    return p;
}

Plocha& Plocha::aktualni() {
    return nainstalovana(nainstalovane(), "Plocha");
}

}  // namespace kvelo
