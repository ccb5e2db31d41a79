#pragma once

#include <QString>

#include <optional>

// The user's consent to sending transcripts out of the computer for naming.
// The wizard's naming step asks for it; every path that would send a
// transcript out asks smiPoslatDoCloudu() first.
namespace kvelo {

namespace PruvodceSouhlasCloud {
// True only when the consent is stored as true and the switch is on.
bool smiPoslat(std::optional<bool> souhlas, bool prepinac);

// What the start does about the consent.
enum class Krok { nic, vypnoutPojmenovani, prevzitSouhlas, prevzitVychozi };

// The start-up rule from the stored consent, the stored cloud-naming switch
// and whether the former default may be taken over.
Krok priStartu(std::optional<bool> souhlas, std::optional<bool> ulozenyPrepinac,
               bool stavajiciInstalace);

// The former default may be taken over only on an existing installation with
// settings from before the wizard and no installation marker yet.
bool smiMigrovatVychozi(bool stavajiciInstalace, bool maDrivejsiNastaveni, bool znackaInstalace);
}  // namespace PruvodceSouhlasCloud

namespace PruvodceSouhlas {

// The consent stored as a Boolean, or nothing when absent or of another kind.
// Read afresh from the settings domain, so another process's change counts.
std::optional<bool> ulozenySouhlas();

// Whether a transcript may leave the computer for naming now: the stored
// consent and the cloud-naming switch are both on. Any thread.
bool smiPoslatDoCloudu();

// The step the next start will take, read from the settings and the
// installation traces; writes nothing.
PruvodceSouhlasCloud::Krok krokPriStartu(bool stavajiciInstalace);

// The start: carries out krokPriStartu() (taking an older switch over as
// consent, or switching cloud naming off without one), writes the
// installation marker with the consent as it then stands, and from then on
// stores every change the user makes to the cloud-naming switch as consent
// with the source "nastaveni". Main thread, once per process.
void priStartu(bool stavajiciInstalace);

// Revokes the consent: switches cloud naming off and stores the consent false
// with its date and the given source.
void odvolej(const QString& zdroj);

}  // namespace PruvodceSouhlas
}  // namespace kvelo
