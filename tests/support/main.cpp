#include "TestovaciDomov.h"
#ifndef KVELO_TEST_BEZ_ZAPOJENI
#include "wiring/Zapoj.h"
#endif

#include <QCoreApplication>

#include <gtest/gtest.h>

// Every test program starts here: the program is wired (except in the
// ThreadSanitizer build of the recorder's tests, see CMakeLists.txt), the
// temporary home is set up before any test (or any code under test) reads the
// environment, and a core application gives tests an event loop and the
// application's identity.
int main(int argc, char** argv) {
#ifndef KVELO_TEST_BEZ_ZAPOJENI
    kvelo::zapoj();
#endif
    kvelo::test::TestovaciDomov domov;
    QCoreApplication aplikace(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
