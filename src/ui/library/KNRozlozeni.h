#pragma once

#include "core/UlozeneNastaveni.h"

// What the library window remembers between runs: its size and place, the
// widths of its columns and the chosen section, as settings of their own
// (PolozkyNastaveni::oknoKnihovny, knihovnaSloupce, knihovnaSekce; the frame
// where earlier versions kept it, knihovnaGeometrie, is read while the new
// one is missing and removed once the new one is written). Main thread only.
namespace kvelo {

class KnihovnaOkno;

namespace KNRozlozeni {

void uloz(UlozeneNastaveni ulozene, const KnihovnaOkno& okno);
// Gives the window what uloz stored; anything missing or damaged leaves its
// part as the window made it. The window then opens where it was, when it
// still fits the screens there whole, else in the middle of the screen.
void obnov(const UlozeneNastaveni& ulozene, KnihovnaOkno& okno);

}  // namespace KNRozlozeni
}  // namespace kvelo
