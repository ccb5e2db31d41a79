#pragma once

#include "koren/AppStav.h"

#include <QCoreApplication>

#include <optional>

namespace kvelo::test {

// Clears what a test can leave shown on the shared application state for the
// next one to find: a notice, a start error, an offer with its countdown, a
// question. Events still waiting come first: a recording that ended posts its
// notice in one of them.
inline void uklidZobrazene() {
    QCoreApplication::processEvents();
    ZverejnenyStav& stav = AppStav::shared().stav();
    stav.setUpozorneni(std::nullopt);
    stav.setChybaStartu(std::nullopt);
    stav.setNabidka(std::nullopt);
    stav.setZbyvaOdpocet(std::nullopt);
    stav.setDotaz(std::nullopt);
}

}  // namespace kvelo::test
