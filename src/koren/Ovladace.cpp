#include "koren/Ovladace.h"

namespace kvelo {

// A controller keeps the others as references and calls none of them while
// it is made, so it may be given one that is made after it.
Ovladace::Ovladace(ZverejnenyStav& stav, std::shared_ptr<ZvukovySystem> zvuk, Sluzby sluzby)
    : zpracovani(stav, sluzby.fronta, sluzby.knihovna),
      upozorneni(stav, sluzby.knihovna),
      zkusebni(stav, sluzby.nastaveni, nahravani, nabidky),
      hlidani(stav, zkusebni, nahravani, nabidky),
      nahravani(stav, std::move(zvuk), zpracovani, upozorneni, hlidani, zkusebni, nabidky),
      nabidky(stav, sluzby.nastaveni, hlidani, nahravani, zkusebni),
      ukonceni(stav, nahravani) {}

}  // namespace kvelo
