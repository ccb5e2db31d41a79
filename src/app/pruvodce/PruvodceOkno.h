#pragma once

#include <optional>

namespace kvelo {
class UlozistePruvodce;
}

// Whether the first-run wizard's window is open. While it is, the wizard
// itself takes care of the transcription model, so nobody else reports the
// model as missing. The window sets it when it shows and closes; until the
// window exists it stays closed.
namespace kvelo::PruvodceOkno {

bool jeOtevrene();
void nastavOtevrene(bool otevrene);

// The wizard opens by itself at start: it is due (PruvodceModel::maSeUkazat,
// no finished version stored that is current), and it has opened by itself
// fewer than maxAutomatickych times. The window's automatic opening asks
// this and nothing else.
bool maSeOtevritSam(const UlozistePruvodce& ulozeno);
// The menu bar offers "Dokončit nastavení": due, and it no longer opens by
// itself.
bool nabidnoutDokonceni(const UlozistePruvodce& ulozeno);
// The automatic opening at start: while the wizard is due
// (PruvodceModel::maSeUkazat) and has opened by itself fewer than
// maxAutomatickych times, counts the opening in `ulozeno`. None when it does
// not open by itself; else whether this is its first such opening, the only
// one that takes the focus.
std::optional<bool> zapocitejOtevreniSam(UlozistePruvodce& ulozeno);

}  // namespace kvelo::PruvodceOkno
