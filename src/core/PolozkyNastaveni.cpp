/*
 * Conditions that decide, from the stored settings and the computer's facts, whether a setting's
 * control is shown or can be changed.
 */
#include "core/PolozkyNastaveni.h"

#include "core/Nastaveni.h"

namespace kvelo::PolozkyNastaveni::podminky {

bool rezimOdpoctu(const Nastaveni& n, const OkoliNastaveni&) {
    return n.cti(rezim) == RezimDetekce::odpocet;
}

bool pojmenovaniPresClaude(const Nastaveni& n, const OkoliNastaveni&) {
    return n.cti(pojmenovatPresClaude);
}

bool urovenClaude(const Nastaveni& n, const OkoliNastaveni& o) {
    // A preview's level wins over the stored one: "server" there gives false even when "claude" is
    // stored.
    return o.urovenNahledu.value_or(n.cti(urovenPojmenovani)) == QStringLiteral("claude");
}

bool volbaUrovne(const Nastaveni& n, const OkoliNastaveni& o) {
    return urovenClaude(n, o) || o.claudeVMacu;
}

}  // namespace kvelo::PolozkyNastaveni::podminky
