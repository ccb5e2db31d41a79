#pragma once

#include <optional>

namespace kvelo {
class UlozistePruvodce;
}

// The rules of the first-run wizard's window opening by itself. Whether it
// is open the window port tells (pruvodceOtevreny, app/OknaAplikace.h).
namespace kvelo::PruvodceOkno {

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
