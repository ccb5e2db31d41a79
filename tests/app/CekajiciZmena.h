#pragma once

#include "Cekani.h"
#include "koren/AppStav.h"
#include "processing/Zpracovani.h"

#include <gtest/gtest.h>

namespace kvelo::test {

// Delivers the processing queue's change notice that may still wait for its
// moment (at most a second of the installed clock after the last one), so
// that it reaches no later test, nor waits on a clock that is gone. The
// caller has moved its clock on by more than a second.
inline void dorucCekajiciZmenu() {
    bool prislo = false;
    const auto spojeni = QObject::connect(
        &AppStav::shared().zpravy(), &ZpravyVrstev::zpracovaniZmena, [&prislo] { prislo = true; });
    // Either the waiting notice, now due, or a new one at once: never two.
    Zpracovani::shared().oznam(true);
    EXPECT_TRUE(dockejSUdalostmi([&prislo] { return prislo; }));
    QObject::disconnect(spojeni);
}

}  // namespace kvelo::test
