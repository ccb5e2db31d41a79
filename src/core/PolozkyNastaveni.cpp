#include "core/PolozkyNastaveni.h"

#include "core/Nastaveni.h"

namespace kvelo::PolozkyNastaveni::podminky {

bool rezimOdpoctu(const Nastaveni& n) {
    return n.cti(rezim) == RezimDetekce::odpocet;
}

bool pojmenovaniPresClaude(const Nastaveni& n) {
    return n.cti(pojmenovatPresClaude);
}

}  // namespace kvelo::PolozkyNastaveni::podminky
