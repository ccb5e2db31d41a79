#pragma once

namespace kvelo::PruvodceProhlizec {

// Whether Kvelo can read a browser's tabs: not known yet, readable, refused,
// or the browser is not running so it cannot be told.
enum class Stav { nezjisteno, povoleno, zamitnuto, nebezi };

}  // namespace kvelo::PruvodceProhlizec
