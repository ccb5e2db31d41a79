#include "core/PolozkyNastaveni.h"

#include "core/Nastaveni.h"

namespace kvelo::PolozkyNastaveni::podminky {

bool rezimOdpoctu(const Nastaveni& n) {
    return n.cti(rezim) == RezimDetekce::odpocet;
}

bool pojmenovaniPresClaude(const Nastaveni& n) {
    return n.cti(pojmenovatPresClaude);
}

bool urovenClaude(const Nastaveni& n) {
    return n.cti(urovenPojmenovani) == QStringLiteral("claude");
}

}  // namespace kvelo::PolozkyNastaveni::podminky
