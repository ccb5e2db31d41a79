#pragma once

#include "processing/Zpracovani.h"

namespace kvelo {

// Held by a command-line mode that runs the processing queue, after its
// application object: the queue's threads tell the main thread of each
// change through that object, so they end while it still lives, not in the
// exit handlers after it is gone, where a late notice would crash the
// process.
struct KonecFronty {
    KonecFronty() = default;
    KonecFronty(const KonecFronty&) = delete;
    KonecFronty& operator=(const KonecFronty&) = delete;
    ~KonecFronty() { Zpracovani::shared().ukonci(); }
};

}  // namespace kvelo
