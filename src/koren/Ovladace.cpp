#include "koren/Ovladace.h"

namespace kvelo {

// A controller keeps the others as references and calls none of them while
// it is made, so it may be given one that is made after it.
Ovladace::Ovladace(ZverejnenyStav& stav, std::shared_ptr<ZvukovySystem> zvuk)
    : zpracovani(stav),
      upozorneni(stav),
      zkusebni(stav, nahravani, nabidky),
      hlidani(stav, zkusebni, nahravani, nabidky),
      nahravani(stav, std::move(zvuk), zpracovani, upozorneni, hlidani, zkusebni, nabidky),
      nabidky(stav, hlidani, nahravani, zkusebni),
      ukonceni(stav, nahravani) {}

}  // namespace kvelo
