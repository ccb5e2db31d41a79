#pragma once

#include "TestovaciDomov.h"
#include "wiring/Zapoj.h"

#include <gtest/gtest.h>

namespace kvelo::test {

// The start of every test program: the program is wired, the temporary home
// is set up before any test (or any code under test) reads the environment,
// and the application object (a core application, or a widget application
// for views) gives tests an event loop and the application's identity.
template <class Aplikace>
int spustTesty(int argc, char** argv) {
    zapoj();
    TestovaciDomov domov;
    Aplikace aplikace(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace kvelo::test
