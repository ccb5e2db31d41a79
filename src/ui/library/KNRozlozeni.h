#pragma once

class QString;

// What the library window remembers between runs: its size and place, the
// widths of its columns and the chosen section, under keys of its own in the
// settings domain. Main thread only.
namespace kvelo {

class DomenaNastaveni;
class KnihovnaOkno;

namespace KNRozlozeni {

// The window's frame, named as the window is.
inline constexpr const char* klicGeometrie = "KveloKnihovna";
// Where earlier versions kept the frame: read while the new key is missing,
// removed once the new one is written.
inline constexpr const char* klicGeometrieDrive = "knihovnaGeometrie";
inline constexpr const char* klicSloupcu = "knihovnaSloupce";
inline constexpr const char* klicSekce = "knihovnaSekce";

void uloz(DomenaNastaveni& domena, const KnihovnaOkno& okno);
// Gives the window what uloz stored; anything missing or damaged leaves its
// part as the window made it. The window then opens where it was, when it
// still fits the screens there whole, else in the middle of the screen.
void obnov(const DomenaNastaveni& domena, KnihovnaOkno& okno);

}  // namespace KNRozlozeni
}  // namespace kvelo
